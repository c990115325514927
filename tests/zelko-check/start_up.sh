#!/usr/bin/env bash
# What a start of the tool does, seen through strace: a one-entry list and
# --version make no thread, load no shared object but the C library and (to
# check) libzelko.so, the one beside the program even when it is started
# through a link, and allocate nothing as large as 128 KiB (which the C
# library would give a mapping of its own). The locale is read only where
# a text depends on it, and then only the categories the tool uses: not
# for ASCII names that match, but for the system's words for an error, and
# before a second thread is made. Run on a build without a sanitizer,
# whose runtime loads and maps what it needs.
# Usage: tests/zelko-check/start_up.sh path/to/zelko-check
source "$(dirname "$0")/harness.sh"
command -v strace > /dev/null || { echo "strace is needed" >&2; exit 2; }

# Each locale category in its own file, as where there is no locale archive.
export LC_ALL=C.UTF-8 LOCPATH=/usr/lib/locale
head -c 4096 /dev/urandom > one
md5sum one > one.md5
{ cat one.md5; md5sum one; } > two.md5
md5sum one | sed 's/one$/gone/' > gone.md5

# The locale categories TRACE read, in the order first read.
categories_read() { grep -oE '/LC_[A-Z_]+"' "$1" | tr -d '"/' | awk '!seen[$0]++' | tr '\n' ' ' | sed 's/ $//'; }
tool_locale="LC_CTYPE LC_MESSAGES LC_NUMERIC"

# NAME|ARGUMENTS|SHARED OBJECTS LOADED|LOCALE CATEGORIES READ
cases=(
  "a one-entry list|-c one.md5|libc.so.6 libzelko.so.0|"
  "--version|--version|libc.so.6|"
  "a missing file|-c gone.md5|libc.so.6 libzelko.so.0|$tool_locale"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name arguments objects locale <<<"$case"
  # shellcheck disable=SC2086 # the arguments are words
  strace -f -qq -e trace=clone,clone3,openat,mmap -o trace "${tool[@]}" $arguments > /dev/null 2>&1 ||
    [ "$name" = "a missing file" ] || fail "$name: the tool failed"
  expect_equal "$name: no thread" "" "$(grep -E '^[0-9]+ +clone3?\(' trace || true)"
  expect_equal "$name: the shared objects loaded" "$objects" \
    "$(sed -n 's/.*openat([^"]*"[^"]*\/\([^/"]*\.so[.0-9]*\)".* = [0-9][0-9]*$/\1/p' trace | sort -u | tr '\n' ' ' |
       sed 's/ $//')"
  expect_equal "$name: no allocation of a mapping of its own" "" \
    "$(awk '/ mmap\(NULL, [0-9]+, .*MAP_ANONYMOUS/ { size = $0; sub(/.*mmap\(NULL, /, "", size); sub(/,.*/, "", size)
                                                    if (size + 0 >= 131072) print }' trace)"
  expect_equal "$name: the locale categories read" "$locale" "$(categories_read trace)"
done

# Started through a link, by a name relative to the working folder: the
# library loaded is the one beside the program that the link leads to.
mkdir linked && ln -s "${tool[0]}" linked/zelko-check
strace -f -qq -e trace=openat -o trace linked/zelko-check -c one.md5 > /dev/null || fail "through a link: the tool failed"
expect_equal "through a link: the library beside the program" "$(dirname "${tool[0]}")/libzelko.so.0" \
  "$(sed -n 's/.*openat([^"]*"\([^"]*libzelko[^"]*\)".* = [0-9][0-9]*$/\1/p' trace)"

# Two entries: the workers are made, and the locale is read before the
# first of them, while setting it cannot race with them.
strace -f -qq -e trace=clone,clone3,openat -o trace "${tool[@]}" -j 2 -c two.md5 > /dev/null || fail "two entries: the tool failed"
expect_equal "two entries: the locale categories read" "$tool_locale" "$(categories_read trace)"
expect_equal "two entries: the locale read before the first thread" "locale" \
  "$(grep -E -m 1 -o '/LC_[A-Z]+"|^[0-9]+ +clone3?\(' trace | sed -E 's/^\/LC.*/locale/; s/^[0-9].*/thread/')"
finish
