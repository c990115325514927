#!/usr/bin/env bash
# Checks what the libraries ask of the system and show to a host: libzelko.so
# needs the C library alone beside the dynamic linker, which every process
# has loaded already (no C++ runtime, and no unwinder: its one frame that
# takes part in unwinding asks nothing of the host's), its dynamic symbol
# table defines CheckMD5 alone, and so do the global symbols of libzelko.a.
# Usage: tests/native/check_library_symbols.sh READELF NM path/to/libzelko.so path/to/libzelko.a
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 READELF NM path/to/libzelko.so path/to/libzelko.a" >&2; exit 2; }
readelf=$1 nm=$2 shared=$3 archive=$4

source "$(dirname "$0")/../lib/tally.sh"

needed=$("$readelf" -d "$shared" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v '^ld-linux' | tr '\n' ' ' |
  sed 's/ $//')
expect_equal "libzelko.so needs the C library alone" "libc.so.6" "$needed"
expect_equal "libzelko.so defines CheckMD5 alone" "CheckMD5" \
  "$("$nm" -D --defined-only "$shared" | awk '{print $3}' | tr '\n' ' ' | sed 's/ $//')"
expect_equal "libzelko.a defines CheckMD5 alone as a global symbol" "CheckMD5" \
  "$("$nm" -g --defined-only "$archive" | awk 'NF == 3 {print $3}' | tr '\n' ' ' | sed 's/ $//')"
finish
