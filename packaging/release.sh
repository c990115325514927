#!/usr/bin/env bash
# Builds the release of this source tree and writes its files to RELEASE_DIR:
#   ZELKO-<version>-windows.zip        x86/ and x64/ SDKs, header, guide, license
#   ZELKO-<version>-windows-symbols.zip  each DLL's ZELKO.dll.debug
#   ZELKO-<version>-x86.msi, -x64.msi  the installers (installer/)
#   libzelko0_<debian version>_<arch>.deb, libzelko-dev_..., zelko-check_...
#   SHA256SUMS, MD5SUMS                 the checksums of the files above
# Each of the presets native, win32 and win64 is configured afresh in
# BUILD_ROOT/<preset> with the release targets only; native with Debian's
# build flags (dpkg-buildflags, hardening on) and the prefix /usr.
# The same commit gives the same bytes whatever BUILD_ROOT, the source
# folder and the time: dates come from SOURCE_DATE_EPOCH (scripts/package.sh
# sets it to the last commit's time), and the build records no path or
# time of its own (CMakeLists.txt).
# Usage: packaging/release.sh BUILD_ROOT RELEASE_DIR   (SOURCE_DATE_EPOCH set)
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: $0 BUILD_ROOT RELEASE_DIR" >&2; exit 2; }
: "${SOURCE_DATE_EPOCH:?$0: SOURCE_DATE_EPOCH must be set}"
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
build_root=$(realpath "$1")
rm -rf "$2"
mkdir -p "$2"
release=$(realpath "$2")
cd "$source_dir"

# build PRESET [CMAKE_OPTION]...: configures and builds BUILD_ROOT/PRESET.
build() {
  local preset=$1 dir=$build_root/$1
  shift
  rm -rf "$dir"
  if ! { cmake --preset "$preset" -B "$dir" -DBUILD_TESTING=OFF -DZELKO_BUILD_BENCHMARKS=OFF "$@" &&
         cmake --build "$dir"; } > "$build_root/$preset.log" 2>&1; then
    cat "$build_root/$preset.log" >&2
    echo "$0: the $preset release build failed" >&2
    exit 1
  fi
}
(
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
  export CFLAGS CXXFLAGS LDFLAGS
  build native -DCMAKE_INSTALL_PREFIX=/usr
)
build win32
build win64
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_root/native/CMakeCache.txt")

# The Windows SDK: each processor's Binaries in its folder, the Common
# files (the same in both builds) once.
sdk=$build_root/windows-sdk/ZELKO-$version-windows
rm -rf "$build_root/windows-sdk"
cmake --install "$build_root/win32" --component Binaries --prefix "$sdk/x86" > /dev/null
cmake --install "$build_root/win64" --component Binaries --prefix "$sdk/x64" > /dev/null
cmake --install "$build_root/win32" --component Common --prefix "$sdk" > /dev/null
packaging/make_zip.sh "$sdk" "$release/ZELKO-$version-windows.zip"
# The DLLs' symbols beside it, laid out so that unpacked over it each
# ZELKO.dll.debug lies beside the ZELKO.dll that names it.
symbols=$build_root/windows-symbols/ZELKO-$version-windows
rm -rf "$build_root/windows-symbols"
mkdir -p "$symbols/x86/bin" "$symbols/x64/bin"
cp "$build_root/win32/ZELKO.dll.debug" "$symbols/x86/bin/"
cp "$build_root/win64/ZELKO.dll.debug" "$symbols/x64/bin/"
packaging/make_zip.sh "$symbols" "$release/ZELKO-$version-windows-symbols.zip"
# Each Windows build makes its processor's installer.
cp "$build_root/win32/packages/ZELKO-$version-x86.msi" "$build_root/win64/packages/ZELKO-$version-x64.msi" "$release/"

packaging/make_debs.sh "$build_root/native" "$release"

cd "$release"
files=$(ls | LC_ALL=C sort)
# shellcheck disable=SC2086 # one word per release file
sha256sum $files > SHA256SUMS
# shellcheck disable=SC2086
md5sum $files > MD5SUMS
