#!/usr/bin/env bash
# Checks what libzelko.so asks of the system and shows to a host: the
# libraries it needs hold no C++ runtime, and its dynamic symbol table
# defines CheckMD5 alone.
# Usage: tests/native/check_library_symbols.sh READELF NM path/to/libzelko.so
set -euo pipefail
[ "$#" -eq 3 ] || { echo "usage: $0 READELF NM path/to/libzelko.so" >&2; exit 2; }
readelf=$1 nm=$2 shared=$3

source "$(dirname "$0")/../lib/tally.sh"

needed=$("$readelf" -d "$shared" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ' | sed 's/ $//')
expect_equal "libzelko.so needs no C++ runtime (needs: $needed)" "" \
  "$(tr ' ' '\n' <<<"$needed" | grep -E '^lib(std)?c\+\+' || true)"
expect_equal "libzelko.so defines CheckMD5 alone" "CheckMD5" \
  "$("$nm" -D --defined-only "$shared" | awk '{print $3}' | tr '\n' ' ' | sed 's/ $//')"
finish
