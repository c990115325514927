# Release packages, made by cpack from the installed components:
#   Windows: ZELKO-<version>-windows.zip, with each processor's Binaries in
#            x86/ and x64/ and the Common files (header, README, license)
#            once, from the win32 and win64 builds;
#   Linux:   zelko_<version>_amd64.deb, everything under /usr.
# scripts/package.sh builds what they need and tests them.
set(CPACK_PACKAGE_VENDOR "${ZELKO_AUTHORS}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}: library, header and zelko-check")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

if(WIN32)
  set(ZELKO_PACKAGE_X86_BUILD ${PROJECT_SOURCE_DIR}/build/win32 CACHE PATH
      "Build folder of the 32-bit DLL for the Windows package")
  set(ZELKO_PACKAGE_X64_BUILD ${PROJECT_SOURCE_DIR}/build/win64 CACHE PATH
      "Build folder of the 64-bit DLL for the Windows package")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME ZELKO)
  set(CPACK_PACKAGE_FILE_NAME ZELKO-${PROJECT_VERSION}-windows)
  set(CPACK_INSTALL_CMAKE_PROJECTS
    "${ZELKO_PACKAGE_X86_BUILD};ZELKO;Binaries;/x86"
    "${ZELKO_PACKAGE_X64_BUILD};ZELKO;Binaries;/x64"
    "${CMAKE_BINARY_DIR};ZELKO;Common;/")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME zelko)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZELKO_AUTHORS}")
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  # Depends on the C and C++ runtimes that the binaries were linked with.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
