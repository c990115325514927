#!/usr/bin/env bash
# Writes files of the sizes where the chunking and the progress values change,
# with random content, and their digests by the system's md5sum in MD5SUMS.
# Usage: tests/make_fixtures.sh DIRECTORY
set -euo pipefail
[ "$#" -eq 1 ] || { echo "usage: $0 DIRECTORY" >&2; exit 2; }

mkdir -p "$1"
cd "$1"
declare -A sizes=(
  [empty]=0
  [one_byte]=1
  [small_chunk]=524288
  [small_chunk_plus_one]=524289
  [a_million]=1000000
  [threshold]=33554432
  [threshold_plus_one]=33554433
)
for name in "${!sizes[@]}"; do
  head -c "${sizes[$name]}" /dev/urandom > "$name"
done
printf 'abc' > abc # RFC 1321's "abc": 900150983cd24fb0d6963f7d28e17f72
md5sum "${!sizes[@]}" abc > MD5SUMS
