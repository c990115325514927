# What both Windows cross builds share, for Debian's mingw-w64 compilers of
# the triple that the including toolchain file names (ZELKO_MINGW_TRIPLE).
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model gives the test programs std::mutex and std::thread;
# the DLL itself links no runtime, so the model does not reach it.
set(CMAKE_C_COMPILER ${ZELKO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELKO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZELKO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZELKO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every link runs through cmake/link_windows_image.sh, which fills in the
# data directories that ld 2.40 leaves empty (the load configuration, the
# debug directory) for the images that define them.
foreach(language C CXX)
  set(CMAKE_${language}_LINKER_LAUNCHER
      ${CMAKE_CURRENT_LIST_DIR}/link_windows_image.sh ${ZELKO_MINGW_TRIPLE}-objdump ${ZELKO_MINGW_TRIPLE}-nm)
endforeach()
