#!/usr/bin/env bash
# Tests the release packages as their users take them:
#   - the Windows zip is unpacked, and its symbols zip over it; each
#     processor's DLL and its ZELKO.dll.debug pass the layout check, each
#     processor's folder is checked with
#     check_windows_tree.sh, hosts are built against it with every toolchain
#     (windows_hosts.sh), and its zelko-check.exe verifies an md5sum list;
#   - the Debian package's fields are checked, it is unpacked and its /usr
#     is checked with check_linux_tree.sh, its tool included.
# Usage: tests/sdk/check_packages.sh ZIP DEB VERSION WORK_DIR VERSION_INFO_EXE WINE_RUN
#   WORK_DIR must lie inside a Windows build folder, whose wine prefix is used.
set -euo pipefail
[ "$#" -eq 6 ] || { echo "usage: $0 ZIP DEB VERSION WORK_DIR VERSION_INFO_EXE WINE_RUN" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source_dir=$(cd "$here/../.." && pwd)
zip=$(realpath "$1") deb=$(realpath "$2") version=$3 work=$(fresh_folder "$4")
version_info=$(realpath "$5") wine_run=$(realpath "$6")

expect "zip name" "ZELKO-$version-windows.zip" "$(basename "$zip")"
unzip -q "$zip" -d "$work/zip"
sdk=$work/zip/ZELKO-$version-windows
expect "zip top level" "LICENSE README.md examples include x64 x86" "$(ls "$sdk" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
expect "zip README: the host authors' section" "## For host authors" \
  "$(grep -m 1 -x '## For host authors' "$sdk/README.md")"

mkdir -p "$work/files"
printf 'abc' > "$work/files/abc"
head -c 1000000 /dev/urandom > "$work/files/random.bin"
(cd "$work/files" && md5sum abc random.bin > files.md5)
for arch in x86 x64; do
  run "zip $arch: the SDK folder" "$here/check_windows_tree.sh" "$arch" "$sdk/$arch" "$sdk" "$version" \
    "$source_dir" "$version_info" "$wine_run"
  run "zip $arch: hosts of every toolchain" "$here/windows_hosts.sh" "$arch" "$sdk/include" "$sdk/$arch" \
    "$work/hosts-$arch" "$wine_run"
  expect "zip $arch: zelko-check.exe -c files.md5" "abc: OK random.bin: OK" \
    "$(cd "$work/files" && "$wine_run" "$sdk/$arch/bin/zelko-check.exe" -c files.md5 | tr -d '\r' | tr '\n' ' ' | sed 's/ $//')"
done

# The symbols zip, unpacked over the release zip: each ZELKO.dll.debug beside
# the DLL that names it, which the layout check then takes as a pair.
symbols_zip=${zip%.zip}-symbols.zip
expect "symbols zip" "ZELKO-$version-windows/x64/bin/ZELKO.dll.debug ZELKO-$version-windows/x86/bin/ZELKO.dll.debug" \
  "$(unzip -Z1 "$symbols_zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
unzip -q "$symbols_zip" -d "$work/zip"
for arch in x86 x64; do
  run "zip $arch: ZELKO.dll and its symbols" "$source_dir/tests/check_dll_layout.sh" "$sdk/$arch/bin/ZELKO.dll"
done

expect "deb name" "zelko_${version}_amd64.deb" "$(basename "$deb")"
fields=$(dpkg-deb --field "$deb" Package Version Architecture)
expect "deb fields" "Package: zelko Version: $version Architecture: amd64" "$(tr '\n' ' ' <<<"$fields" | sed 's/ $//')"
expect "deb depends on the C library" yes \
  "$(dpkg-deb --field "$deb" Depends | grep -q 'libc6' && echo yes || echo no)"
dpkg-deb -x "$deb" "$work/deb"
expect "deb holds /usr alone" usr "$(ls "$work/deb")"
run "deb: the SDK under /usr" "$here/check_linux_tree.sh" "$work/deb/usr" "$version" "$source_dir/build" \
  "$work/deb-checks"

finish "all package checks passed"
