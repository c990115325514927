#!/usr/bin/env bash
# Makes the release and tests it as its users take it. The release folder,
# build/release/, holds
#   ZELKO-<version>-windows.zip                  x86/ and x64/ SDKs, header,
#                                                guide, examples
#   ZELKO-<version>-windows-symbols.zip          their DLLs' ZELKO.dll.debug
#   ZELKO-<version>-x86.msi, -x64.msi            the Windows installers
#   libzelko0_<version>-<revision>_amd64.deb     the shared library
#   libzelko-dev_<version>-<revision>_amd64.deb  header, static library,
#                                                CMake and pkg-config files
#   zelko-check_<version>-<revision>_amd64.deb   the tool
#   SHA256SUMS, MD5SUMS                          of the files above
# built by packaging/release.sh in build/release-build/ with every date the
# last commit's time (SOURCE_DATE_EPOCH, unless already set). The tests
# build it a second time, from a copy of the sources elsewhere, and compare
# the two byte for byte (the copy's path holding a space), build the Debian
# source package debian/ with dpkg-buildpackage and compare its packages
# with the release's, and run the README's install lines and the host
# authors' guide's link lines as printed. Installs what it needs and builds the win32 preset
# first (its test programs and wine prefix serve the tests).
# Usage: scripts/package.sh
set -euo pipefail
[ "$#" -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
cd "$(dirname "$0")/.."

scripts/install-deps.sh
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
cmake --preset win32 > /dev/null
cmake --build --preset win32 > /dev/null
packaging/release.sh build/release-build build/release

version=$(cmake -P cmake/ZelkoVersion.cmake) # from verify/zelko.h, as the build takes it
tests/sdk/check_packages.sh build/release "$version" build/win32/package-test \
  build/win32/tests/sdk/version_info.exe cmake/wine-run.sh
tests/sdk/reproducible.sh build/release-build build/release build/reproducible
tests/sdk/debian_source.sh build/release build/debian-source
# The README's install lines and the guide's link lines, as printed, with the
# release zip.
tests/sdk/readme_lines.sh "build/release/ZELKO-$version-windows.zip" build/win32/readme-test cmake/wine-run.sh
echo "release: $(ls build/release | tr '\n' ' ')in build/release"
