# What cmake --install lays out: the library, its header and zelko-check,
# and for each platform what its hosts' toolchains link with.
#   Windows: bin/ZELKO.dll, bin/zelko-check.exe, bin/zelko-verify.exe,
#            lib/ZELKO.lib (MSVC-style hosts), lib/libZELKO.dll.a (MinGW),
#            lib/ZELKO.def,
#            include/zelko/zelko.h, README.md (for host authors), LICENSE,
#            CHANGELOG.md, docs/host-authors.md (the guide) and examples/
#            (every host and file that the guide names)
#   Linux (LIBDIR is GNUInstallDirs' lib folder: lib/<multiarch triple> for
#   the prefix /usr, lib elsewhere):
#            LIBDIR/libzelko.so.MAJOR..., bin/zelko-check,
#            share/man/man1/zelko-check.1,
#            share/bash-completion/completions/zelko-check,
#            include/zelko/zelko.h, LIBDIR/libzelko.so, LIBDIR/libzelko.a,
#            LIBDIR/cmake/zelko/ (zelko::zelko), LIBDIR/pkgconfig/zelko.pc,
#            share/doc/zelko/copyright
# Windows: component Binaries holds what differs between processors, Common
# the rest, so that one Windows package can hold two processors' Binaries.
# Linux: one component per Debian package, Runtime (libzelko0), Development
# (libzelko-dev) and Tool (zelko-check), and License, which the packages
# carry in their own form.
if(WIN32)
  set(tool_component Binaries)
  set(header_component Common)
else()
  set(tool_component Tool)
  set(header_component Development)
endif()

# Installed binaries carry no debug sections, with or without --strip. The
# strip dates each Windows image it writes with SOURCE_DATE_EPOCH, where it
# is set: 0, as the link dated the image.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)\nset(ENV{SOURCE_DATE_EPOCH} 0)" COMPONENT ${tool_component})
install(FILES ${ZELKO_PUBLIC_INCLUDE}/zelko/zelko.h DESTINATION include/zelko COMPONENT ${header_component})
install(TARGETS zelko-check RUNTIME DESTINATION bin COMPONENT ${tool_component})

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
  install(FILES ${CMAKE_BINARY_DIR}/sdk-readme/README.md LICENSE CHANGELOG.md DESTINATION . COMPONENT Common)
  # The guide that the section points at, and every example it names.
  install(FILES docs/host-authors.md DESTINATION docs COMPONENT Common)
  install(DIRECTORY examples/ DESTINATION examples COMPONENT Common)
else()
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)" COMPONENT Runtime)
  install(TARGETS zelko EXPORT zelko-targets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
          INCLUDES DESTINATION include)
  install(TARGETS zelko_static ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
  install(FILES ${PROJECT_SOURCE_DIR}/hosts/zelko-check/zelko-check.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Tool)
  install(FILES ${PROJECT_SOURCE_DIR}/hosts/zelko-check/zelko-check.bash-completion
          DESTINATION share/bash-completion/completions RENAME zelko-check COMPONENT Tool)

  include(CMakePackageConfigHelpers)
  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zelko)
  install(EXPORT zelko-targets NAMESPACE zelko:: DESTINATION ${package_dir} COMPONENT Development)
  configure_package_config_file(cmake/zelko-config.cmake.in ${CMAKE_BINARY_DIR}/package/zelko-config.cmake
                                INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/zelko-config-version.cmake
                                   COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/package/zelko-config.cmake
                ${CMAKE_BINARY_DIR}/package/zelko-config-version.cmake
          DESTINATION ${package_dir} COMPONENT Development)

  # The pkg-config file finds the prefix from where it lies, so a moved
  # prefix keeps working.
  set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  file(RELATIVE_PATH ZELKO_PC_PREFIX /${pkgconfig_dir} /)
  string(REGEX REPLACE "/$" "" ZELKO_PC_PREFIX "${ZELKO_PC_PREFIX}")
  configure_file(cmake/zelko.pc.in ${CMAKE_BINARY_DIR}/package/zelko.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/zelko.pc DESTINATION ${pkgconfig_dir} COMPONENT Development)
  install(FILES LICENSE DESTINATION share/doc/zelko RENAME copyright COMPONENT License)
endif()
