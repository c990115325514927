#!/usr/bin/env bash
# Makes the release packages and tests them as their users take them:
#   build/win32/packages/ZELKO-<version>-windows.zip   x86/ and x64/ SDKs
#   build/native/packages/zelko_<version>_amd64.deb
#   build/win32/packages/ZELKO-<version>-x86.msi and
#   build/win64/packages/ZELKO-<version>-x64.msi, made by the builds
#   themselves and tested by their ctest (tests/installer/)
# Installs what it needs and builds the presets native, win32 and win64
# first.
# Usage: scripts/package.sh
set -euo pipefail
[ "$#" -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
cd "$(dirname "$0")/.."

scripts/install-deps.sh
for preset in native win32 win64; do
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" > /dev/null
done
for build in build/win32 build/native; do
  cpack --config "$build/CPackConfig.cmake" > "$build/cpack.log" 2>&1 ||
    { cat "$build/cpack.log" >&2; exit 1; }
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/native/CMakeCache.txt)
zip=build/win32/packages/ZELKO-$version-windows.zip
deb=build/native/packages/zelko_${version}_amd64.deb
tests/sdk/check_packages.sh "$zip" "$deb" "$version" build/win32/package-test \
  build/win32/tests/sdk/version_info.exe cmake/wine-run.sh
echo "packages: $zip $deb build/win32/packages/ZELKO-$version-x86.msi build/win64/packages/ZELKO-$version-x64.msi"
