#!/usr/bin/env bash
# A sparse file of 5 GiB + 1 byte, beyond what 32 bits of size or offset
# hold: CheckMD5 natively and in both ZELKO.dll builds (32-bit and 64-bit)
# under wine must make ceil(S / 4 MiB) progress calls, the last with 1000,
# and agree with md5sum's digest. Takes about a minute.
# Usage: tests/large_file.sh     (after scripts/test.sh, or with the three presets built)
set -euo pipefail
[ "$#" -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
presets=(native win32 win64)
for preset in "${presets[@]}"; do
  cmake --build --preset "$preset" --target timed_check > /dev/null
done

file="$root/build/large-file/five-gibibytes-and-one"
mkdir -p "$(dirname "$file")"
rm -f "$file"
trap 'rm -f "$file"' EXIT
size=$((5 * 1024 * 1024 * 1024 + 1))
truncate -s "$size" "$file"
printf 'Z' | dd of="$file" bs=1 seek=$((size - 1)) conv=notrunc status=none # the byte past 5 GiB
digest=$(md5sum "$file" | cut -c1-32)
calls=$(( (size + 4194304 - 1) / 4194304 ))

source tests/lib/tally.sh
source tests/lib/wine.sh
for preset in "${presets[@]}"; do
  # timed_check exits 1 on a mismatch; its line still says what went wrong.
  if [ "$preset" = native ]; then
    result=$(build/native/timed_check "$file" "$digest") || true
  else
    result=$("$wine_run" "build/$preset/timed_check.exe" "$(windows_path "$file")" "$digest" | tr -d '\r') || true
  fi
  read -r seconds answer seen last <<<"$result"
  if [ "$answer" = OK ] && [ "$seen" -eq "$calls" ] && [ "$last" -eq 1000 ]; then
    pass "$preset: $answer, $seen progress calls, last $last, ${seconds}s"
  else
    fail "$preset: $answer, $seen progress calls (expected $calls), last $last"
  fi
done
finish
