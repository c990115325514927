#!/usr/bin/env bash
# Makes the release packages and tests them as their users take them, and
# runs the README's install and link lines as printed:
#   build/win32/packages/ZELKO-<version>-windows.zip   x86/ and x64/ SDKs
#   build/win32/packages/ZELKO-<version>-windows-symbols.zip   their DLLs' symbols
#   build/native/packages/zelko_<version>_amd64.deb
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

# The DLLs' symbols, in a zip of their own beside the release zip: unpacked
# over it, each ZELKO.dll.debug lies beside the ZELKO.dll that names it.
# Its two entries in a fixed order, dated by the last commit.
symbols=ZELKO-$version-windows
rm -rf "build/win32/symbols" && mkdir -p "build/win32/symbols/$symbols"/{x86,x64}/bin
cp build/win32/ZELKO.dll.debug "build/win32/symbols/$symbols/x86/bin/"
cp build/win64/ZELKO.dll.debug "build/win32/symbols/$symbols/x64/bin/"
date=$(TZ=UTC git log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M:%S UTC' 2> /dev/null ||
       date -u -d "@${SOURCE_DATE_EPOCH:-0}" '+%Y-%m-%d %H:%M:%S UTC')
(cd build/win32/symbols && cmake -E tar cf "../packages/$symbols-symbols.zip" --format=zip --mtime="$date" -- \
   "$symbols/x64/bin/ZELKO.dll.debug" "$symbols/x86/bin/ZELKO.dll.debug")
deb=build/native/packages/zelko_${version}_amd64.deb
tests/sdk/check_packages.sh "$zip" "$deb" "$version" build/win32/package-test \
  build/win32/tests/sdk/version_info.exe cmake/wine-run.sh
# The README's install and link lines, as printed, on the zip.
tests/sdk/readme_lines.sh "$zip" build/win32/readme-test cmake/wine-run.sh
echo "packages: $zip $deb"
