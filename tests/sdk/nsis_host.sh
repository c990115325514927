#!/usr/bin/env bash
# examples/verify.nsi built with Debian's makensis in each NSIS target of one
# processor (x86: x86-ansi and x86-unicode; x64: amd64-unicode) around that
# processor's ZELKO.dll, and each installer run silently under wine: the
# right digest (0), a wrong one (1), a text that is no digest (2), a name
# that the ANSI code page lacks (Ā.bin, beside the decoy A.bin that best fit
# would make of it) refused (2), a name at NSIS's string cap refused (2), a
# name holding a space given in each form a command line may take it:
# quoted whole, as a runtime quotes an argument ("/FILE=C:\a b", before or
# after /MD5=), or its value alone quoted (/FILE="C:\a b", typed in cmd).
# Digests come from md5sum. Exits 77 (skipped) without makensis.
# Usage: tests/sdk/nsis_host.sh x86|x64 ZELKO_DLL WORK_DIR WINE_RUN
#   WORK_DIR must lie inside a Windows build folder, whose wine prefix is used.
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 x86|x64 ZELKO_DLL WORK_DIR WINE_RUN" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
arch=$1 dll=$(realpath "$2") work=$(fresh_folder "$3") wine_run=$(realpath "$4")
command -v makensis > /dev/null || { echo "skipped: no makensis (Debian's package nsis)"; exit 77; }
case "$arch" in
  x86) targets=(x86-ansi x86-unicode) ;;
  x64) targets=(amd64-unicode) ;;
  *) echo "$0: unknown processor $arch" >&2; exit 2 ;;
esac

cd "$work"
printf 'abc' > abc
printf 'macron' > 'Ā.bin'
printf 'plain' > A.bin
printf 'spaced' > 'with space.bin'
digest() { md5sum < "$1" | cut -c1-32; }
windows_work="Z:${work//\//\\}"
# A name that makes the command line longer than NSIS's strings hold: cut,
# it would name abc.
long_name="$windows_work\\abc$(printf '\\.%.0s' $(seq 1 600))"

cases=(
  "right digest|0|abc|$(digest abc)|md5-first"
  "wrong digest|1|abc|$(digest A.bin)|md5-first"
  "31 digits, no digest text|2|abc|$(digest abc | cut -c1-31)|md5-first"
  "Ā.bin, not the decoy A.bin|2|Ā.bin|$(digest A.bin)|md5-first"
  "a name at the string cap|2|$long_name|$(digest abc)|md5-first"
  "a name holding a space, quoted whole|0|with space.bin|$(digest 'with space.bin')|md5-first"
  "a name holding a space, quoted whole, given first|0|with space.bin|$(digest 'with space.bin')|file-first"
  "a name holding a space, quoted whole, wrong digest|1|with space.bin|$(digest abc)|file-first"
  "a name holding a space, its value quoted|0|with space.bin|$(digest 'with space.bin')|value-quoted"
)
for target in "${targets[@]}"; do
  if ! makensis -V2 "-DTARGET=$target" "-DZELKO_DLL=$dll" "-DOUTFILE=$work/verify-$target.exe" \
       "$here/../../examples/verify.nsi" > "makensis-$target.log" 2>&1; then
    fail "$target: makensis"; cat "makensis-$target.log"; continue
  fi
  for entry in "${cases[@]}"; do
    IFS='|' read -r description expected name text form <<< "$entry"
    [[ "$name" == Z:* ]] || name="$windows_work\\$name"
    installer=("$wine_run" "$work/verify-$target.exe" /S)
    status=0
    case "$form" in
      md5-first) "${installer[@]}" "/MD5=$text" "/FILE=$name" ;;
      file-first) "${installer[@]}" "/FILE=$name" "/MD5=$text" ;;
      # wine would write these quotes as \": cmd reads the line as it stands.
      value-quoted) VERIFY_LINE="\"$windows_work\\verify-$target.exe\" /S /FILE=\"$name\" /MD5=$text" \
                      "$wine_run" cmd /c %VERIFY_LINE% ;;
    esac > /dev/null 2>&1 || status=$?
    expect_equal "$target: $description" "$expected" "$status"
  done
done

finish
