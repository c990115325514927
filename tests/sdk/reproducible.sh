#!/usr/bin/env bash
# Builds the release a second time and compares it with the first, byte for
# byte: the same commit from a copy of the sources in another folder (whose
# path holds a space, as the release must build from one), dated otherwise,
# built in another folder at another time, with another umask and time zone. Every release file must be the same, and so must every image
# and library that went into them (compared first, so that a difference
# names its culprit).
# Usage: tests/sdk/reproducible.sh FIRST_BUILD_ROOT FIRST_RELEASE_DIR WORK_DIR
#   (SOURCE_DATE_EPOCH set as for the first build)
set -euo pipefail
[ "$#" -eq 3 ] || { echo "usage: $0 FIRST_BUILD_ROOT FIRST_RELEASE_DIR WORK_DIR" >&2; exit 2; }
: "${SOURCE_DATE_EPOCH:?$0: SOURCE_DATE_EPOCH must be set}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source_dir=$(cd "$here/../.." && pwd)
first_build=$(realpath "$1") first=$(realpath "$2") work=$(fresh_folder "$3")

# The sources as they are in the working tree: what git tracks or would.
copy="$work/other sources"
mkdir -p "$copy"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
   while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
   tar --null -T - -cf -) | tar -C "$copy" -xf -
find "$copy" -exec touch -h -d '2001-02-03 04:05:06' {} +
if ! (umask 0027 && TZ=Asia/Kathmandu "$copy/packaging/release.sh" "$work/other build" "$work/release") \
       > "$work/release.log" 2>&1; then
  cat "$work/release.log"
  fail "the second build"
  { finish; exit 1; }
fi

same() { # description, first file, second file
  if cmp "$2" "$3"; then pass "same bytes: $1"; else fail "same bytes: $1"; fi
}
for build in win32 win64; do
  for file in ZELKO.dll zelko-check.exe zelko-verify.exe ZELKO.lib libZELKO.dll.a; do
    same "$build/$file" "$first_build/$build/$file" "$work/other build/$build/$file"
  done
done
for file in libzelko.so.0 zelko-check verify/libzelko.a; do
  same "native/$file" "$first_build/native/$file" "$work/other build/native/$file"
done
expect_equal "the same release files" "$(ls "$first")" "$(ls "$work/release")"
for file in "$first"/*; do
  same "release/$(basename "$file")" "$file" "$work/release/$(basename "$file")"
done
finish
