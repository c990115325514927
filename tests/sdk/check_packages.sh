#!/usr/bin/env bash
# Tests the release folder's packages as their users take them:
#   - the Windows zip is unpacked, and its symbols zip over it; its guide
#     names only files that it holds; each
#     processor's DLL and its ZELKO.dll.debug pass the layout check, each
#     processor's folder is checked with
#     check_windows_tree.sh, hosts are built against it with every toolchain
#     (windows_hosts.sh), and its zelko-check.exe verifies an md5sum list;
#   - the Debian packages are checked with check_debs.sh.
# Usage: tests/sdk/check_packages.sh RELEASE_DIR VERSION WORK_DIR VERSION_INFO_EXE WINE_RUN
#   WORK_DIR must lie inside a Windows build folder, whose wine prefix is used.
set -euo pipefail
[ "$#" -eq 5 ] || { echo "usage: $0 RELEASE_DIR VERSION WORK_DIR VERSION_INFO_EXE WINE_RUN" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source_dir=$(cd "$here/../.." && pwd)
release=$(realpath "$1") version=$2 work=$(fresh_folder "$3")
version_info=$(realpath "$4") wine_run=$(realpath "$5")
zip=$release/ZELKO-$version-windows.zip

expect_equal "zip present" yes "$([ -f "$zip" ] && echo yes || echo no)"
unzip -q "$zip" -d "$work/zip"
sdk=$work/zip/ZELKO-$version-windows
expect_equal "zip top level" "CHANGELOG.md LICENSE README.md docs examples include x64 x86" "$(ls "$sdk" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
expect_equal "zip README: the host authors' section" "## For host authors" \
  "$(grep -m 1 -x '## For host authors' "$sdk/README.md")"
expect_equal "zip: the host authors' guide as in the tree" yes \
  "$(cmp -s "$sdk/docs/host-authors.md" "$source_dir/docs/host-authors.md" && echo yes || echo no)"

# The guide names no file that the zip lacks.
expect_equal "zip: every file that the guide names is in the zip" "" \
  "$(grep -oE '`[A-Za-z0-9_/-][A-Za-z0-9_./-]*\.(c|cpp|h|py|js|cs|nsi|def|rc|manifest|md)`' "$sdk/docs/host-authors.md" |
     tr -d '`' | sort -u | while read -r name; do
       [ -e "$sdk/$name" ] || [ -n "$(find "$sdk" -name "$(basename "$name")" -print -quit)" ] || echo "$name"
     done | tr '\n' ' ')"

mkdir -p "$work/files"
printf 'abc' > "$work/files/abc"
head -c 1000000 /dev/urandom > "$work/files/random.bin"
(cd "$work/files" && md5sum abc random.bin > files.md5)
for arch in x86 x64; do
  expect_success "zip $arch: the SDK folder" "$here/check_windows_tree.sh" "$arch" "$sdk/$arch" "$sdk" "$version" \
    "$source_dir" "$version_info" "$wine_run"
  expect_success "zip $arch: hosts of every toolchain" "$here/windows_hosts.sh" "$arch" "$sdk/include" "$sdk/$arch" \
    "$work/hosts-$arch" "$wine_run"
  expect_equal "zip $arch: zelko-check.exe -c files.md5" "abc: OK random.bin: OK" \
    "$(cd "$work/files" && "$wine_run" "$sdk/$arch/bin/zelko-check.exe" -c files.md5 | tr -d '\r' | tr '\n' ' ' | sed 's/ $//')"
done

# The symbols zip, unpacked over the release zip: each ZELKO.dll.debug beside
# the DLL that names it, which the layout check then takes as a pair.
symbols_zip=$release/ZELKO-$version-windows-symbols.zip
expect_equal "symbols zip" "ZELKO-$version-windows/x64/bin/ZELKO.dll.debug ZELKO-$version-windows/x86/bin/ZELKO.dll.debug" \
  "$(unzip -Z1 "$symbols_zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
unzip -q "$symbols_zip" -d "$work/zip"
for arch in x86 x64; do
  expect_success "zip $arch: ZELKO.dll and its symbols" "$source_dir/tests/check_dll_layout.sh" "$sdk/$arch/bin/ZELKO.dll"
done

expect_success "the Debian packages" "$here/check_debs.sh" "$release" "$version" "$work/debs"

finish
