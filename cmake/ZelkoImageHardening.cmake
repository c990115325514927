# zelko_image_hardening: what the programs that the release ships carry of
# the hardening that ZELKO.dll has, beyond what ld gives every image (ASLR,
# NX): on x86 a SafeSEH table, on x64 the CET_COMPAT entry of the debug
# directory. The link fills in the directories (cmake/link_windows_image.sh).
# Nothing elsewhere: Debian's build flags harden the native programs.
add_library(zelko_image_hardening INTERFACE)
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_sources(zelko_image_hardening INTERFACE ${CMAKE_CURRENT_LIST_DIR}/images/safe_seh_table_x86.cpp)
  else()
    target_sources(zelko_image_hardening INTERFACE ${PROJECT_SOURCE_DIR}/verify/windows/cet_compat_x64.cpp)
  endif()
endif()
