#!/usr/bin/env bash
# Checks an installed Windows SDK tree (or one processor's folder of the
# release zip, with the common files one level up):
#   - the files that hosts need are there, for the right processor;
#   - ZELKO.lib names CheckMD5 as an MSVC host's declaration refers to it;
#   - binaries carry no debug sections, import libraries no build path;
#   - the version resources, read back through GetFileVersionInfo, the PE
#     image versions and zelko-check --version all give VERSION.
# Usage: tests/sdk/check_windows_tree.sh x86|x64 ARCH_DIR COMMON_DIR VERSION
#          BUILD_PATH VERSION_INFO_EXE WINE_RUN
set -euo pipefail
[ "$#" -eq 7 ] || {
  echo "usage: $0 x86|x64 ARCH_DIR COMMON_DIR VERSION BUILD_PATH VERSION_INFO_EXE WINE_RUN" >&2; exit 2; }
source "$(dirname "$0")/checks.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/../lib/pe.sh"
source "$(dirname "$0")/../lib/wine.sh"
arch=$1 tree=$(realpath "$2") common=$3 version=$4 build_path=$5
version_info=$(realpath "$6") wine_run=$(realpath "$7")
major=${version%%.*} minor=${version#*.}
minor=${minor%%.*}


for file in "$tree"/{bin/ZELKO.dll,bin/zelko-check.exe,lib/ZELKO.lib,lib/libZELKO.dll.a,lib/ZELKO.def} \
            "$common"/{include/zelko/zelko.h,README.md,LICENSE}; do
  expect_equal "present: ${file#"$common"/}" yes "$([ -s "$file" ] && echo yes || echo no)"
done
# The guide and every example, as in the sources.
for file in docs/host-authors.md $(cd "$source_dir" && find examples -type f); do
  expect_equal "as in the sources: $file" yes "$(cmp -s "$source_dir/$file" "$common/$file" && echo yes || echo no)"
done

case "$arch" in
  x86) machine=i386 format=COFF-i386 import_symbol=__imp__CheckMD5@16 ;;
  x64) machine=x86-64 format=COFF-x86-64 import_symbol=__imp_CheckMD5 ;;
esac
for image in "$tree"/bin/{ZELKO.dll,zelko-check.exe}; do
  name=$(basename "$image")
  headers=$(llvm-readobj --file-headers "$image")
  expect_equal "$name: machine" "$machine" "$(pe_machine "$image")"
  expect_equal "$name: image version" "$major.$minor" \
    "$(awk '$1 == "MajorImageVersion:" {major = $2} $1 == "MinorImageVersion:" {print major "." $2}' <<<"$headers")"
  expect_equal "$name: no debug sections" "" "$(pe_sections "$image" | grep '^\.debug' | tr '\n' ' ')"
done
expect_equal "ZELKO.lib: $format" "$format" \
  "$(llvm-readobj "$tree/lib/ZELKO.lib" | awk '$1 == "Format:" && $2 != "COFF-import-file" {print $2}' | sort -u)"
expect_equal "ZELKO.lib: the import an MSVC host's __stdcall declaration refers to" "$import_symbol" \
  "$(llvm-nm "$tree/lib/ZELKO.lib" | awk '$3 ~ /CheckMD5/ && $3 ~ /^__imp_/ {print $3}')"
# dlltool names symbols for its output's path, with _ for / . and -.
mangled_build_path=$(tr '/.-' '___' <<<"$build_path")
for library in "$tree"/lib/{ZELKO.lib,libZELKO.dll.a}; do
  expect_equal "$(basename "$library"): no build path" 0 \
    "$(grep -c -F -e "$build_path" -e "$mangled_build_path" "$library" || true)"
done

version_block() { # type, internal name, description, file name
  printf '%s\n' "fixed file version: $version.0" "fixed product version: $version.0" "file type: $1" \
    "translation: 0409 1200" "CompanyName: The ZELKO authors" "FileDescription: $3" \
    "FileVersion: $version" "InternalName: $2" \
    "LegalCopyright: Copyright (c) 2026 The ZELKO authors. MIT License." \
    "OriginalFilename: $4" "ProductName: ZELKO" "ProductVersion: $version"
}
read_back() { "$wine_run" "$version_info" "$(windows_path "$1")" | tr -d '\r'; }
expect_equal "ZELKO.dll: version resource" \
  "$(version_block DLL ZELKO "ZELKO MD5 file verification library" ZELKO.dll)" \
  "$(read_back "$tree/bin/ZELKO.dll")"
expect_equal "zelko-check.exe: version resource" \
  "$(version_block application zelko-check "ZELKO command-line MD5 verification" zelko-check.exe)" \
  "$(read_back "$tree/bin/zelko-check.exe")"
expect_equal "zelko-check.exe --version" "zelko-check (ZELKO) $version" \
  "$("$wine_run" "$tree/bin/zelko-check.exe" --version | head -n 1 | tr -d '\r')"

finish
