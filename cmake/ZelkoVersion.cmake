# The library's one version lives in verify/zelko.h, where hosts read it as
# ZELKO_VERSION_MAJOR, _MINOR, _PATCH and _STRING. This sets ZELKO_VERSION
# from those lines for project(), which gives it to everything else: the
# SONAME, the Windows version resources, the packages and zelko-check.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../verify/zelko.h" zelko_version_lines
     REGEX "^#define ZELKO_VERSION_(MAJOR|MINOR|PATCH|STRING) ")
foreach(part MAJOR MINOR PATCH STRING)
  if(NOT zelko_version_lines MATCHES "#define ZELKO_VERSION_${part} +([^;]+)")
    message(FATAL_ERROR "verify/zelko.h has no ZELKO_VERSION_${part}")
  endif()
  set(zelko_version_${part} "${CMAKE_MATCH_1}")
endforeach()
set(ZELKO_VERSION "${zelko_version_MAJOR}.${zelko_version_MINOR}.${zelko_version_PATCH}")
if(NOT zelko_version_STRING STREQUAL "\"${ZELKO_VERSION}\"")
  message(FATAL_ERROR "verify/zelko.h: ZELKO_VERSION_STRING ${zelko_version_STRING} "
                      "is not the version of its numbers, ${ZELKO_VERSION}")
endif()

# `cmake -P cmake/ZelkoVersion.cmake` prints the version, for scripts that
# need it before or without a build.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${ZELKO_VERSION}")
endif()
