# Windows images carry the project's version twice: in a VERSIONINFO
# resource (what Explorer's properties and installers read) and in the PE
# header's image version.
set(ZELKO_AUTHORS "The ZELKO authors")
set(ZELKO_COPYRIGHT "Copyright (c) 2026 ${ZELKO_AUTHORS}. MIT License.")

if(WIN32)
  enable_language(RC)

  # zelko_windows_version(TARGET DESCRIPTION): the resource and the image
  # version of an executable or DLL target.
  function(zelko_windows_version target description)
    get_target_property(type ${target} TYPE)
    get_target_property(output_name ${target} OUTPUT_NAME)
    if(NOT output_name)
      set(output_name ${target})
    endif()
    if(type STREQUAL "SHARED_LIBRARY")
      set(ZELKO_RC_FILE_TYPE 2)
      set(ZELKO_RC_FILE_NAME ${output_name}.dll)
    else()
      set(ZELKO_RC_FILE_TYPE 1)
      set(ZELKO_RC_FILE_NAME ${output_name}.exe)
    endif()
    set(ZELKO_RC_DESCRIPTION "${description}")
    set(ZELKO_RC_INTERNAL_NAME ${output_name})
    set(resource ${CMAKE_BINARY_DIR}/version-resources/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/verify/windows/version.rc.in ${resource} @ONLY)
    target_sources(${target} PRIVATE ${resource})
    # The image version goes among the libraries because CMake's own link
    # rule writes one from the VERSION property (0.0 when unset) after the
    # link options, and the last one counts; VERSION itself would rename
    # executables to zelko-check.exe-0.1 behind a symbolic link.
    target_link_libraries(${target} PRIVATE
      -Wl,--major-image-version,${PROJECT_VERSION_MAJOR},--minor-image-version,${PROJECT_VERSION_MINOR})
  endfunction()

  zelko_windows_version(ZELKO "ZELKO MD5 file verification library")
  zelko_windows_version(zelko-check "ZELKO command-line MD5 verification")
  zelko_windows_version(zelko-verify "ZELKO Verify: check a file against its MD5 digest")
endif()
