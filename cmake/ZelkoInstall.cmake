# What cmake --install lays out: the library, its header and zelko-check,
# and for each platform what its hosts' toolchains link with.
#   Windows: bin/ZELKO.dll, bin/zelko-check.exe, bin/zelko-verify.exe,
#            lib/ZELKO.lib (MSVC-style hosts), lib/libZELKO.dll.a (MinGW),
#            lib/ZELKO.def,
#            include/zelko/zelko.h, README.md (for host authors), LICENSE,
#            examples/ (a C host, its manifest, a Python host)
#   Linux:   lib/libzelko.so.MAJOR..., bin/zelko-check, include/zelko/zelko.h,
#            lib/cmake/zelko/ (zelko::zelko), lib/pkgconfig/zelko.pc,
#            share/doc/zelko/copyright
# Component Binaries holds what differs between processors, Common the rest,
# so that one Windows package can hold two processors' Binaries.

# Installed binaries carry no debug sections, with or without --strip.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)" COMPONENT Binaries)
install(FILES ${ZELKO_PUBLIC_INCLUDE}/zelko/zelko.h DESTINATION include/zelko COMPONENT Common)
install(TARGETS zelko-check RUNTIME DESTINATION bin COMPONENT Binaries)

if(WIN32)
  get_target_property(import_libraries ZELKO ZELKO_IMPORT_LIBRARIES)
  get_target_property(host_def ZELKO ZELKO_MODULE_DEFINITION)
  # ZELKO.dll as its build finished it (stripped, its sections' flags set):
  # a strip at install time would make them writable again.
  install(FILES $<TARGET_FILE:ZELKO> DESTINATION bin COMPONENT Binaries)
  install(TARGETS zelko-verify RUNTIME DESTINATION bin COMPONENT Binaries)
  install(FILES ${import_libraries} DESTINATION lib COMPONENT Binaries)
  # Each processor's folder holds its own module definition as ZELKO.def.
  install(FILES ${host_def} DESTINATION lib RENAME ZELKO.def COMPONENT Binaries)

  # The README's section for host authors and the license, beside the folders.
  file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
  if(NOT readme MATCHES "\n(## For host authors\n.*)")
    message(FATAL_ERROR "README.md has no section \"For host authors\"")
  endif()
  string(REGEX REPLACE "\n## .*" "" host_authors "${CMAKE_MATCH_1}")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/sdk-readme/README.md
       CONTENT "# ZELKO ${PROJECT_VERSION} for Windows hosts\n\n${host_authors}")
  install(FILES ${CMAKE_BINARY_DIR}/sdk-readme/README.md LICENSE DESTINATION . COMPONENT Common)
  # The small hosts and the manifest that the section points at.
  install(FILES examples/host.c examples/host.rc examples/host.manifest examples/host.py
          DESTINATION examples COMPONENT Common)
else()
  set_target_properties(zelko PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME zelko)
  install(TARGETS zelko EXPORT zelko-targets
          LIBRARY DESTINATION lib COMPONENT Binaries
          INCLUDES DESTINATION include)

  include(CMakePackageConfigHelpers)
  set(package_dir lib/cmake/zelko)
  install(EXPORT zelko-targets NAMESPACE zelko:: DESTINATION ${package_dir} COMPONENT Binaries)
  configure_package_config_file(cmake/zelko-config.cmake.in ${CMAKE_BINARY_DIR}/package/zelko-config.cmake
                                INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/zelko-config-version.cmake
                                   COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/package/zelko-config.cmake
                ${CMAKE_BINARY_DIR}/package/zelko-config-version.cmake
          DESTINATION ${package_dir} COMPONENT Binaries)

  configure_file(cmake/zelko.pc.in ${CMAKE_BINARY_DIR}/package/zelko.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/zelko.pc DESTINATION lib/pkgconfig COMPONENT Binaries)
  install(FILES LICENSE DESTINATION share/doc/zelko RENAME copyright COMPONENT Common)
endif()
