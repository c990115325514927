#!/usr/bin/env bash
# What a start of the tool does, seen through strace: a one-entry list and
# --version make no thread, load no shared object but the C library and (to
# check) libzelko.so, allocate nothing as large as 128 KiB (which the C
# library would give a mapping of its own), and read no locale category
# beyond those the tool uses. Run on a build without a sanitizer, whose
# runtime loads and maps what it needs.
# Usage: tests/zelko-check/start_up.sh path/to/zelko-check
source "$(dirname "$0")/harness.sh"
command -v strace > /dev/null || { echo "strace is needed" >&2; exit 2; }

# Each locale category in its own file, as where there is no locale archive.
export LC_ALL=C.UTF-8 LOCPATH=/usr/lib/locale
head -c 4096 /dev/urandom > one
md5sum one > one.md5

# NAME|ARGUMENTS|SHARED OBJECTS LOADED
cases=(
  "a one-entry list|-c one.md5|libc.so.6 libzelko.so.0"
  "--version|--version|libc.so.6"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name arguments objects <<<"$case"
  # shellcheck disable=SC2086 # the arguments are words
  strace -f -qq -e trace=clone,clone3,openat,mmap -o trace "${tool[@]}" $arguments > /dev/null ||
    fail "$name: the tool failed"
  expect_equal "$name: no thread" "" "$(grep -E '^[0-9]+ +clone3?\(' trace || true)"
  expect_equal "$name: the shared objects loaded" "$objects" \
    "$(sed -n 's/.*openat([^"]*"[^"]*\/\([^/"]*\.so[.0-9]*\)".* = [0-9][0-9]*$/\1/p' trace | sort -u | tr '\n' ' ' |
       sed 's/ $//')"
  expect_equal "$name: no allocation of a mapping of its own" "" \
    "$(awk '/ mmap\(NULL, [0-9]+, .*MAP_ANONYMOUS/ { size = $0; sub(/.*mmap\(NULL, /, "", size); sub(/,.*/, "", size)
                                                    if (size + 0 >= 131072) print }' trace)"
  expect_equal "$name: the locale categories read" "" \
    "$(grep -oE '/LC_[A-Z_]+"' trace | tr -d '"/' | grep -vxE 'LC_CTYPE|LC_MESSAGES|LC_NUMERIC' | sort -u | tr '\n' ' ' |
       sed 's/ $//')"
done
finish
