#!/usr/bin/env bash
# Speed and memory of ZELKO beside its peers, in one run. Each part runs in
# interleaved rounds, the order of the contestants turning from one round to
# the next, and each comparison is the median of the per-round ratios (the
# peer's time over ours) with their interquartile range. An A/A row, ZELKO
# against itself, shows how far apart two runs of the same code come out in
# this run: a ratio inside that spread says nothing.
#   1. the engine: native x86-64 beside OpenSSL's MD5 in one process, and the
#      engine of each Windows build under wine beside native OpenSSL;
#   2. end to end over a cached 1 GiB file: CheckMD5 in libzelko.so (the
#      whole host process) and in each ZELKO.dll under wine (the call, timed
#      inside the host, so that wine's start-up is not counted), against
#      `openssl md5` and `md5sum`; wall time beside user and system time;
#   3. a check list of 64 cached files of 16 MiB: `zelko-check -c` against
#      `md5sum -c` on the same list;
#   4. peak resident memory of the native host verifying the 1 GiB file,
#      above the same host verifying an empty file.
# Builds the native preset, and the Windows presets win32 and win64 where
# their build folders are configured (`cmake --preset win32`); a Windows
# preset that is not configured is skipped, and the run says so.
# Usage: bench/run_benchmarks.sh [ROUNDS]     (default and least 11)
set -euo pipefail
rounds=${1:-11}
[[ "$rounds" =~ ^[0-9]+$ ]] && [ "$rounds" -ge 11 ] || { echo "usage: $0 [ROUNDS]   (at least 11)" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
native=build/native
wine_run=cmake/wine-run.sh

cmake --preset native > /dev/null
cmake --build "$native" > /dev/null
windows=()
for preset in win32 win64; do
  if [ -f "build/$preset/CMakeCache.txt" ]; then
    cmake --build "build/$preset" > /dev/null
    windows+=("$preset")
  else
    echo "skipped: the $preset rows; build/$preset is not configured (cmake --preset $preset)"
  fi
done

results=$(mktemp)
trap 'rm -f "$results"' EXIT

# One line per measurement: PART ROUND NAME WALL USER SYSTEM PEAK_KIB.
record() { echo "$*" >> "$results"; }
wall_column=4
user_column=5
system_column=6
peak_column=7

# PART ROUND NAME COMMAND...: the command as a whole process.
measured() {
  local part=$1 round=$2 name=$3 wall user system peak status
  shift 3
  read -r wall user system peak status < <("$native/measure_command" "$@") || true
  [ "$status" = 0 ] || { echo "$name failed (status ${status:-none}): $*" >&2; exit 1; }
  record "$part" "$round" "$name" "$wall" "$user" "$system" "$peak"
}

# PART ROUND NAME PRESET FILE DIGEST: one call of CheckMD5 in that preset's
# ZELKO.dll, timed inside the host.
wine_call() {
  local part=$1 round=$2 name=$3 preset=$4 wall answer calls last user system
  read -r wall answer calls last user system < <("$wine_run" "build/$preset/timed_check.exe" --cpu "$5" "$6" |
                                                 tr -d '\r') || true
  [ "${answer:-}" = OK ] || { echo "$name did not verify $5" >&2; exit 1; }
  record "$part" "$round" "$name" "$wall" "$user" "$system" -
}

# For the engine benchmarks' 256 MiB: seconds from MB/s, and MB/s from seconds.
engine_seconds() { echo "268.435456 / $1" | bc -l; }
engine_rate() { engine_seconds "$1"; }

# Runs round ROUND of the contestants, starting at a different one each round.
# run_round FUNCTION ROUND CONTESTANT...: FUNCTION CONTESTANT ROUND runs one.
run_round() {
  local run=$1 round=$2
  shift 2
  local contestants=("$@") count=$#
  for ((i = 0; i < count; i++)); do
    "$run" "${contestants[(i + round) % count]}" "$round"
  done
}

# Median and quartiles (linear between the nearest ranks) of numbers on stdin.
quartiles() {
  sort -g | awk '{ v[NR - 1] = $1 }
    function q(p,   h, lo) { h = (NR - 1) * p; lo = int(h); return v[lo] + (h - lo) * (v[lo + 1] - v[lo]) }
    END { if (NR == 0) { print "no measurements to summarise" > "/dev/stderr"; exit 1 }
          printf "%.3f %.3f %.3f\n", q(0.5), q(0.25), q(0.75) }'
}

# PART PEER OURS COLUMN: per-round ratios of that column, PEER's over OURS's.
ratios() {
  awk -v part="$1" -v peer="$2" -v ours="$3" -v column="$4" '
    $1 == part && $3 == peer { p[$2] = $column }
    $1 == part && $3 == ours { o[$2] = $column }
    END { for (r in p) if (r in o) print p[r] / o[r] }' "$results"
}

# LABEL PART PEER OURS COLUMN [TARGET]: one row of ratios.
ratio_row() {
  local median low high
  read -r median low high < <(ratios "$2" "$3" "$4" "$5" | quartiles)
  printf '  %-50s %6.3f   IQR %.3f-%.3f   %s\n' "$1" "$median" "$low" "$high" "${6:-}"
}

# PART NAME COLUMN: the median of that column over the rounds.
median_of() {
  awk -v part="$1" -v name="$2" -v column="$3" '$1 == part && $3 == name { print $column }' "$results" |
    quartiles | cut -d' ' -f1
}

# PART NAME LABEL: medians of wall, user and system time, and MB/s over 1 GiB.
time_row() {
  local wall
  wall=$(median_of "$1" "$2" "$wall_column")
  printf '  %-50s %8.3f %8.3f %8.3f %9.1f\n' "$3" "$wall" "$(median_of "$1" "$2" "$user_column")" \
    "$(median_of "$1" "$2" "$system_column")" "$(echo "1073.741824 / $wall" | bc -l)"
}
time_header() { printf '  %-50s %8s %8s %8s %9s\n' "median of $rounds rounds" "wall s" "user s" "system s" "MB/s"; }

processors=$(nproc)
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $processors processors ($(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)), $rounds rounds"

echo
echo "== 1. Engine over 256 MiB in memory"
engine() { # CONTESTANT ROUND
  case $1 in
    native)
      "$native/engine_benchmark" --benchmark_repetitions=1 --benchmark_out=/dev/stdout --benchmark_out_format=csv \
        --benchmark_color=false 2>/dev/null |
        awk -F, '$1 ~ /^"MD5\// { split($1, name, "[/\"]"); print name[3], $6 / 1e6 }' |
        while read -r name rate; do record engine "$2" "$name" "$(engine_seconds "$rate")" - - -; done ;;
    *)
      record engine "$2" "$1" "$(engine_seconds "$("$wine_run" "build/$1/dll_engine_benchmark.exe" 3 | tr -d '\r')")" - - - ;;
  esac
}
for round in $(seq "$rounds"); do
  run_round engine "$round" native "${windows[@]}"
done
engine_row() { # NAME LABEL
  printf '  %-50s %9.1f MB/s\n' "$2" "$(engine_rate "$(median_of engine "$1" "$wall_column")")"
}
echo "  medians of $rounds rounds:"
engine_row zelko "zelko, native x86-64"
engine_row openssl "OpenSSL, native x86-64"
for preset in "${windows[@]}"; do
  engine_row "$preset" "zelko of ZELKO.dll $preset (wine)"
done
echo "  throughput ratios, median of per-round ratios (ours over the peer's):"
ratio_row "zelko, native x86-64, beside OpenSSL" engine openssl zelko "$wall_column"
ratio_row "A/A: zelko beside itself" engine zelko-again zelko "$wall_column"
for preset in "${windows[@]}"; do
  ratio_row "zelko of ZELKO.dll $preset (wine), beside OpenSSL" engine openssl "$preset" "$wall_column"
done

echo
echo "== 2. End to end, cached 1 GiB file"
data=build/bench-data
mkdir -p "$data"
file="$root/$data/one-gibibyte"
[ -f "$file" ] && [ "$(stat -c %s "$file")" -eq 1073741824 ] || head -c 1073741824 /dev/urandom > "$file"
empty="$root/$data/empty"
: > "$empty"
cat "$file" > /dev/null
digest=$(md5sum "$file" | cut -c1-32)
windows_file="Z:${file//\//\\}"
end_to_end() { # CONTESTANT ROUND
  case $1 in
    zelko) measured file "$2" zelko "$native/timed_check" "$file" "$digest" ;;
    zelko-again) measured file "$2" zelko-again "$native/timed_check" "$file" "$digest" ;;
    empty) measured file "$2" empty "$native/timed_check" "$empty" d41d8cd98f00b204e9800998ecf8427e ;;
    openssl) measured file "$2" openssl openssl md5 "$file" ;;
    md5sum) measured file "$2" md5sum md5sum "$file" ;;
    *) wine_call file "$2" "$1" "$1" "$windows_file" "$digest" ;;
  esac
}
for round in $(seq "$rounds"); do
  run_round end_to_end "$round" zelko openssl md5sum zelko-again empty "${windows[@]}"
done
time_header
time_row file zelko "CheckMD5, libzelko.so"
time_row file zelko-again "CheckMD5, libzelko.so, again"
for preset in "${windows[@]}"; do
  time_row file "$preset" "CheckMD5, ZELKO.dll $preset (the call, wine)"
done
time_row file openssl "openssl md5"
time_row file md5sum "md5sum"
echo "  time ratios, median of per-round ratios (peer's time over ours):"
ratio_row "openssl md5 / libzelko.so" file openssl zelko "$wall_column" "target >= 1.05, lower quartile > 1.00"
ratio_row "md5sum / libzelko.so" file md5sum zelko "$wall_column" "target >= 1.05, lower quartile > 1.00"
ratio_row "A/A: libzelko.so again / libzelko.so" file zelko-again zelko "$wall_column"
for preset in "${windows[@]}"; do
  ratio_row "openssl md5 / ZELKO.dll $preset" file openssl "$preset" "$wall_column"
  ratio_row "md5sum / ZELKO.dll $preset" file md5sum "$preset" "$wall_column"
done
echo "  system time ratios:"
ratio_row "openssl md5 / libzelko.so" file openssl zelko "$system_column"
ratio_row "md5sum / libzelko.so" file md5sum zelko "$system_column"

echo
echo "== 3. Check list of 64 cached files of 16 MiB"
list_dir="$root/$data/list"
mkdir -p "$list_dir"
for n in $(seq -w 1 64); do
  part="$list_dir/part-$n"
  [ -f "$part" ] && [ "$(stat -c %s "$part")" -eq 16777216 ] || head -c 16777216 /dev/urandom > "$part"
done
cat "$list_dir"/part-* > /dev/null
md5sum "$list_dir"/part-* > "$data/list.md5"
list="$root/$data/list.md5"
tool=("$native/zelko-check" --no-progress)
if "$native/zelko-check" --help | grep -q -- --jobs; then
  list_contestants=(tool tool-j1 md5sum)
  default_label="zelko-check -c, default jobs"
else
  echo "  zelko-check --help names no --jobs: the plain zelko-check -c, one file after another"
  list_contestants=(tool md5sum)
  default_label="zelko-check -c"
fi
check_list() { # CONTESTANT ROUND
  case $1 in
    tool) measured list "$2" tool "${tool[@]}" -c "$list" ;;
    tool-j1) measured list "$2" tool-j1 "${tool[@]}" -j 1 -c "$list" ;;
    md5sum) measured list "$2" md5sum md5sum -c "$list" ;;
  esac
}
for round in $(seq "$rounds"); do
  run_round check_list "$round" "${list_contestants[@]}"
done
time_header
time_row list tool "$default_label"
[ "${#list_contestants[@]}" -eq 2 ] || time_row list tool-j1 "zelko-check -c -j 1"
time_row list md5sum "md5sum -c"
jobs_target=$(echo "0.7 * $((processors < 8 ? processors : 8))" | bc -l)
if [ "${#list_contestants[@]}" -eq 3 ]; then
  ratio_row "md5sum -c / zelko-check -c" list md5sum tool "$wall_column" "$(printf 'target >= %.1f (0.7 x min(processors, 8))' "$jobs_target")"
  ratio_row "md5sum -c / zelko-check -c -j 1" list md5sum tool-j1 "$wall_column" "target >= 1.03"
else
  ratio_row "md5sum -c / zelko-check -c" list md5sum tool "$wall_column"
fi

echo
echo "== 4. Peak resident memory of the native host"
printf '  medians: empty file %.0f KiB, 1 GiB file %.0f KiB\n' "$(median_of file empty "$peak_column")" \
  "$(median_of file zelko "$peak_column")"
# Per round, the 1 GiB file's peak over the empty file's.
growth=$(awk -v c="$peak_column" '$1 == "file" && $3 == "zelko" { f[$2] = $c } $1 == "file" && $3 == "empty" { e[$2] = $c }
              END { for (r in f) print f[r] - e[r] }' "$results" | sort -g)
printf '  1 GiB file above an empty file: median %.0f KiB, largest %d KiB   target <= 3584 KiB (3.5 MiB)\n' \
  "$(quartiles <<<"$growth" | cut -d' ' -f1)" "$(tail -n 1 <<<"$growth")"
