#!/usr/bin/env bash
# Speed and memory of ZELKO beside its peers, in one run, as ratios:
#   1. the engine, native x86-64, beside OpenSSL's MD5 (engine_benchmark);
#   2. the engine of the i686 DLL under wine beside native OpenSSL,
#      interleaved round by round;
#   3. end to end over a cached 1 GiB file: CheckMD5 natively and in
#      ZELKO.dll under wine (the call itself, timed inside the host), against
#      `openssl md5` and `md5sum`, interleaved, medians;
#   4. peak resident memory of the native verification of that file, above
#      the same host verifying an empty file.
# Usage: bench/run_benchmarks.sh [ROUNDS]     (default 5; builds both presets)
set -euo pipefail
rounds=${1:-5}
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [ROUNDS]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for preset in native win32; do
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" > /dev/null
done
native=build/native
win32=build/win32
wine_run=cmake/wine-run.sh

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds_of() { # command...: wall-clock seconds
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null
  end=$(date +%s%N)
  echo "scale=6; ($end - $start) / 1000000000" | bc
}

echo "== 1. Engine, native x86-64, 256 MiB buffer, 9 interleaved repetitions"
"$native/engine_benchmark" --benchmark_color=false 2>/dev/null | grep -E '^(median|zelko/openssl)'

echo
echo "== 2. Engine of the i686 DLL under wine beside native OpenSSL, $rounds rounds"
: > dll.rates; : > openssl.rates
for _ in $(seq "$rounds"); do
  "$wine_run" "$win32/dll_engine_benchmark.exe" 3 | tr -d '\r' >> dll.rates
  "$native/engine_benchmark" --benchmark_filter=MD5/openssl --benchmark_repetitions=3 --benchmark_color=false \
    2>/dev/null | awk '/^median/ { print $3 }' >> openssl.rates
done
dll_rate=$(median < dll.rates); openssl_rate=$(median < openssl.rates)
printf 'median i686 zelko (wine) %.1f MB/s, native openssl %.1f MB/s, ratio %.3f\n' \
  "$dll_rate" "$openssl_rate" "$(echo "$dll_rate / $openssl_rate" | bc -l)"
rm -f dll.rates openssl.rates

echo
echo "== 3. End to end, cached 1 GiB file, $rounds interleaved rounds"
data=build/bench-data
mkdir -p "$data"
file="$root/$data/one-gibibyte"
[ -f "$file" ] && [ "$(stat -c %s "$file")" -eq 1073741824 ] || head -c 1073741824 /dev/urandom > "$file"
: > "$data/empty"
cat "$file" > /dev/null
digest=$(md5sum "$file" | cut -c1-32)
windows_file="Z:${file//\//\\}"
: > native.times; : > wine.times; : > openssl.times; : > md5sum.times
for _ in $(seq "$rounds"); do
  "$native/timed_check" "$file" "$digest" | awk '$2 == "OK" { print $1 }' >> native.times
  "$wine_run" "$win32/timed_check.exe" "$windows_file" "$digest" | tr -d '\r' | awk '$2 == "OK" { print $1 }' >> wine.times
  seconds_of openssl md5 "$file" >> openssl.times
  seconds_of md5sum "$file" >> md5sum.times
done
for name in native wine openssl md5sum; do
  [ "$(wc -l < "$name.times")" -eq "$rounds" ] || { echo "$name did not verify the file" >&2; exit 1; }
done
t_native=$(median < native.times); t_wine=$(median < wine.times)
t_openssl=$(median < openssl.times); t_md5sum=$(median < md5sum.times)
rm -f native.times wine.times openssl.times md5sum.times
rate() { echo "1073.741824 / $1" | bc -l; }
printf '%-34s %9s %10s\n' "" "seconds" "MB/s"
printf '%-34s %9.3f %10.1f\n' "CheckMD5, libzelko.so" "$t_native" "$(rate "$t_native")"
printf '%-34s %9.3f %10.1f\n' "CheckMD5, ZELKO.dll under wine" "$t_wine" "$(rate "$t_wine")"
printf '%-34s %9.3f %10.1f\n' "openssl md5" "$t_openssl" "$(rate "$t_openssl")"
printf '%-34s %9.3f %10.1f\n' "md5sum" "$t_md5sum" "$(rate "$t_md5sum")"
ratio() { echo "$1 / $2" | bc -l; }
printf 'openssl time / ours: native %.3f, wine %.3f\n' "$(ratio "$t_openssl" "$t_native")" "$(ratio "$t_openssl" "$t_wine")"
printf 'md5sum time / ours:  native %.3f, wine %.3f\n' "$(ratio "$t_md5sum" "$t_native")" "$(ratio "$t_md5sum" "$t_wine")"

echo
echo "== 4. Peak resident memory of the native host"
peak_empty=$(/usr/bin/time -f %M "$native/timed_check" "$root/$data/empty" d41d8cd98f00b204e9800998ecf8427e 2>&1 >/dev/null)
peak_large=$(/usr/bin/time -f %M "$native/timed_check" "$file" "$digest" 2>&1 >/dev/null)
printf 'empty file %d KiB, 1 GiB file %d KiB, difference %d KiB\n' "$peak_empty" "$peak_large" \
  "$((peak_large - peak_empty))"
