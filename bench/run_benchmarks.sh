#!/usr/bin/env bash
# Speed and memory of ZELKO beside its peers, in one run. Each part runs in
# interleaved rounds, the order of the contestants changing from one round to
# the next so that none always follows the same one, and each comparison is
# the median of the per-round ratios (the peer's time over ours) with their
# interquartile range. An A/A row, ZELKO against itself, shows how far apart
# two runs of the same code come out in this run: a ratio inside that spread
# says nothing. Every run is pinned to the same stated processors.
#   1. the engine: native x86-64 beside OpenSSL's MD5 in one process, and the
#      engine of each Windows build under wine beside native OpenSSL;
#   2. end to end over a cached 1 GiB file: CheckMD5 in libzelko.so (the
#      whole host process) and in each ZELKO.dll under wine (the call, timed
#      inside the host, so that wine's start-up is not counted), against
#      `openssl md5` and `md5sum`; wall time beside user and system time;
#   3. a check list of 64 cached files of 16 MiB: `zelko-check -c` against
#      `md5sum -c` on the same list, and against md5sum run in as many
#      processes as zelko-check has jobs (`xargs -P` over the list split in
#      as many parts), the fair peer for a parallel tool;
#   4. check lists of 20,000 and of 100,000 cached files of 4 KiB, the same
#      contestants, zelko-check with -j 1 and with its default jobs;
#   5. one CheckMD5 call on a cached 4 KiB file in this process beside the
#      same job done with OpenSSL in the process;
#   6. a check list of 1,000,000 entries over 10,000 of those files, with the
#      peak resident memory of each contestant;
#   7. peak resident memory of the native host verifying the 1 GiB file,
#      above the same host verifying an empty file;
#   8. start-up: `zelko-check -c` of a list of one cached 4 KiB file, and
#      `zelko-check --version`, against md5sum doing the same, in four times
#      as many rounds (each run takes a few milliseconds).
# Builds the native preset, and the Windows presets win32 and win64 where
# their build folders are configured (`cmake --preset win32`); a Windows
# preset that is not configured is skipped, and the run says so.
# Usage: bench/run_benchmarks.sh [--quick] [--cpus LIST] [--parts NAMES] [ROUNDS]
#   ROUNDS      at least 11 (the default); with --quick at least 3 (its default)
#   --quick     3 rounds over smaller inputs (256 MiB, 16 x 16 MiB, 2,000 and
#               10,000 small files, 100,000 entries): a few minutes, for a look
#               while working, not for the figures
#   --cpus LIST the processors to pin every run to (taskset -c LIST); by
#               default the first 8 of those that this script may run on
#   --parts NAMES  only these parts, comma-separated, of: engine, file (2 and
#               the last), list (3), small (4 and 5), call, many, start
set -euo pipefail
usage() {
  echo "usage: $0 [--quick] [--cpus LIST] [--parts engine,file,list,small,call,many,start] [ROUNDS]" \
    "  (ROUNDS at least 11, or 3 with --quick)" >&2
  exit 2
}
all_parts=engine,file,list,small,call,many,start
parts=$all_parts
quick=0
cpus=
while [ "$#" -gt 0 ]; do
  case $1 in
    --quick) quick=1; shift ;;
    --cpus) [ "$#" -ge 2 ] || usage; cpus=$2; shift 2 ;;
    --cpus=*) cpus=${1#--cpus=}; shift ;;
    --parts) [ "$#" -ge 2 ] || usage; parts=$2; shift 2 ;;
    --parts=*) parts=${1#--parts=}; shift ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ "$#" -le 1 ] || usage
for part in ${parts//,/ }; do
  [[ ",$all_parts," == *",$part,"* ]] || usage
done
# Whether part NAME is to run.
wanted() { [[ ",$parts," == *",$1,"* ]]; }
least_rounds=$((quick ? 3 : 11))
rounds=${1:-$least_rounds}
[[ "$rounds" =~ ^[0-9]+$ ]] && [ "$rounds" -ge "$least_rounds" ] || usage
if [ "$quick" = 1 ]; then
  big_mib=256 list_files=16 small_counts=(2000 10000) many_entries=100000 many_files=1000 call_time=0.1
else
  big_mib=1024 list_files=64 small_counts=(20000 100000) many_entries=1000000 many_files=10000 call_time=0.5
fi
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
  read -r wall user system peak status < <("${pin[@]}" "$native/measure_command" "$@") || true
  [ "$status" = 0 ] || { echo "$name failed (status ${status:-none}): $*" >&2; exit 1; }
  record "$part" "$round" "$name" "$wall" "$user" "$system" "$peak"
}

# PART ROUND NAME PRESET FILE DIGEST: one call of CheckMD5 in that preset's
# ZELKO.dll, timed inside the host.
wine_call() {
  local part=$1 round=$2 name=$3 preset=$4 wall answer calls last user system
  read -r wall answer calls last user system < <("${pin[@]}" "$wine_run" "build/$preset/timed_check.exe" --cpu "$5" "$6" |
                                                 tr -d '\r') || true
  [ "${answer:-}" = OK ] || { echo "$name did not verify $5" >&2; exit 1; }
  record "$part" "$round" "$name" "$wall" "$user" "$system" -
}

# For the engine benchmarks' 256 MiB: seconds from MB/s, and MB/s from seconds.
engine_seconds() { echo "268.435456 / $1" | bc -l; }
engine_rate() { engine_seconds "$1"; }

# The order of round ROUND (from 1) among COUNT contestants, as their indexes:
# the rows of a Williams design, over which each contestant directly follows
# every other equally often (in every COUNT rounds when COUNT is even, in
# every 2 x COUNT rounds when it is odd, the second half the first reversed).
round_order() {
  local round=$1 count=$2 i first=() order=()
  for ((i = 0; i < count; i++)); do
    if ((i % 2)); then first+=($(((i + 1) / 2))); else first+=($(((count - i / 2) % count))); fi
  done
  local row=$(((round - 1) % (count % 2 ? 2 * count : count)))
  for ((i = 0; i < count; i++)); do order+=($(((first[i] + row) % count))); done
  if ((row >= count)); then
    for ((i = count - 1; i >= 0; i--)); do echo -n "${order[i]} "; done
  else
    echo -n "${order[*]}"
  fi
}

# Runs round ROUND of the contestants in that round's order.
# run_round FUNCTION ROUND CONTESTANT...: FUNCTION CONTESTANT ROUND runs one.
run_round() {
  local run=$1 round=$2 index
  shift 2
  local contestants=("$@")
  for index in $(round_order "$round" $#); do
    "$run" "${contestants[index]}" "$round"
  done
}

# Median and quartiles (linear between the nearest ranks) of numbers on
# stdin, with DECIMALS decimals (3 unless told).
quartiles() {
  sort -g | awk -v decimals="${1:-3}" '{ v[NR - 1] = $1 }
    function q(p,   h, lo) { h = (NR - 1) * p; lo = int(h); return v[lo] + (h - lo) * (v[lo + 1] - v[lo]) }
    END { if (NR == 0) { print "no measurements to summarise" > "/dev/stderr"; exit 1 }
          format = "%." decimals "f"; printf format " " format " " format "\n", q(0.5), q(0.25), q(0.75) }'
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
    quartiles 6 | cut -d' ' -f1
}

# PART NAME LABEL [BYTES]: medians of wall, user and system time, and MB/s
# over BYTES (left out without them). The times are in seconds, or in
# milliseconds where time_unit=ms.
time_row() {
  local wall rate= scale=1
  [ "${time_unit:-s}" = s ] || scale=1000
  wall=$(median_of "$1" "$2" "$wall_column")
  [ -z "${4:-}" ] || rate=$(printf '%9.1f' "$(echo "$4 / 1000000 / $wall" | bc -l)")
  printf '  %-50s %8.3f %8.3f %8.3f %s\n' "$3" "$(echo "$wall * $scale" | bc -l)" \
    "$(echo "$(median_of "$1" "$2" "$user_column") * $scale" | bc -l)" \
    "$(echo "$(median_of "$1" "$2" "$system_column") * $scale" | bc -l)" "$rate"
}
time_header() {
  local unit=${time_unit:-s}
  printf '  %-50s %8s %8s %8s %9s\n' "median of $rounds rounds" "wall $unit" "user $unit" "system $unit" "${1:-}"
}

# A count with its thousands grouped: 100,000.
grouped() { sed ':a; s/\B[0-9]\{3\}\>/,&/; ta' <<<"$1"; }

# The processors of a list such as 0-3,8: one a line.
expand_cpus() {
  local part parts
  IFS=, read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
  done
}
[ -n "$cpus" ] || cpus=$(expand_cpus "$(taskset -cp $$ | sed 's/.*: //')" | head -n 8 | paste -sd, -)
processors=$(expand_cpus "$cpus" | wc -l)
pin=(taskset -c "$cpus")
"${pin[@]}" true || { echo "cannot pin to processors $cpus" >&2; exit 2; }
# What zelko-check chooses by default on those processors, and so the number
# of md5sum processes that runs beside it.
jobs=$((processors < 8 ? processors : 8))
jobs_target=$(echo "0.7 * $jobs" | bc -l)

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc --all) processors ($(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)), $rounds rounds$( ((quick)) && echo ', quick: smaller inputs')"
echo "every run pinned to $processors processors: taskset -c $cpus (zelko-check's default jobs there: $jobs)"
echo "load average at the start (other work on the machine): $(cut -d' ' -f1-3 /proc/loadavg)"

data=build/bench-data
mkdir -p "$data"

if wanted engine; then
echo
echo "== 1. Engine over 256 MiB in memory"
engine() { # CONTESTANT ROUND
  case $1 in
    native)
      "${pin[@]}" "$native/engine_benchmark" --benchmark_repetitions=1 --benchmark_out=/dev/stdout --benchmark_out_format=csv \
        --benchmark_color=false 2>/dev/null |
        awk -F, '$1 ~ /^"MD5\// { split($1, name, "[/\"]"); print name[3], $6 / 1e6 }' |
        while read -r name rate; do record engine "$2" "$name" "$(engine_seconds "$rate")" - - -; done ;;
    *)
      record engine "$2" "$1" "$(engine_seconds "$("${pin[@]}" "$wine_run" "build/$1/dll_engine_benchmark.exe" 3 | tr -d '\r')")" - - - ;;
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
fi

if wanted file; then

echo
echo "== 2. End to end, cached $big_mib MiB file"
big_bytes=$((big_mib * 1048576))
file="$root/$data/big-$big_mib-mib"
[ -f "$file" ] && [ "$(stat -c %s "$file")" -eq "$big_bytes" ] || head -c "$big_bytes" /dev/urandom > "$file"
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
time_header MB/s
time_row file zelko "CheckMD5, libzelko.so" "$big_bytes"
time_row file zelko-again "CheckMD5, libzelko.so, again" "$big_bytes"
for preset in "${windows[@]}"; do
  time_row file "$preset" "CheckMD5, ZELKO.dll $preset (the call, wine)" "$big_bytes"
done
time_row file openssl "openssl md5" "$big_bytes"
time_row file md5sum "md5sum" "$big_bytes"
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
fi

tool=("$native/zelko-check" --no-progress)
# LIST: LIST split into $jobs lists of consecutive lines, and LIST.parts,
# which names them, for `xargs -P $jobs md5sum -c`.
split_list() {
  rm -f "$1".part-*
  split -n "l/$jobs" -d -a 2 "$1" "$1.part-"
  ls "$1".part-* > "$1.parts"
}
# PART LIST CONTESTANT ROUND: one run of a check list.
check_list() {
  case $3 in
    tool) measured "$1" "$4" tool "${tool[@]}" -c "$2" ;;
    tool-again) measured "$1" "$4" tool-again "${tool[@]}" -c "$2" ;;
    tool-j1) measured "$1" "$4" tool-j1 "${tool[@]}" -j 1 -c "$2" ;;
    md5sum) measured "$1" "$4" md5sum md5sum -c "$2" ;;
    md5sum-parallel) measured "$1" "$4" md5sum-parallel xargs -a "$2.parts" -P "$jobs" -n 1 md5sum -c ;;
  esac
}
# PART LIST CONTESTANT...: every round of those contestants on LIST.
check_list_rounds() {
  local part=$1 list=$2 round
  shift 2
  list_contestant() { check_list "$part" "$list" "$1" "$2"; }
  for round in $(seq "$rounds"); do
    run_round list_contestant "$round" "$@"
  done
}
# PART: the rows of a check list's part.
list_rows() {
  time_header
  time_row "$1" tool "zelko-check -c, default jobs ($jobs)"
  time_row "$1" tool-again "zelko-check -c, default jobs, again"
  [ -z "${2:-}" ] || time_row "$1" tool-j1 "zelko-check -c -j 1"
  time_row "$1" md5sum "md5sum -c"
  time_row "$1" md5sum-parallel "md5sum -c in $jobs processes (xargs -P $jobs)"
  echo "  time ratios, median of per-round ratios (peer's time over ours):"
  ratio_row "md5sum -c / zelko-check -c" "$1" md5sum tool "$wall_column" \
    "$(printf 'target >= %.1f (0.7 x min(processors, 8))' "$jobs_target")"
  ratio_row "md5sum -c x $jobs processes / zelko-check -c" "$1" md5sum-parallel tool "$wall_column" "the fair peer"
  [ -z "${2:-}" ] || ratio_row "md5sum -c / zelko-check -c -j 1" "$1" md5sum tool-j1 "$wall_column" "target >= $2"
  ratio_row "A/A: zelko-check -c again / zelko-check -c" "$1" tool-again tool "$wall_column"
}

if wanted list; then
echo
echo "== 3. Check list of $list_files cached files of 16 MiB"
list_dir="$root/$data/list"
mkdir -p "$list_dir"
for n in $(seq -w 1 "$list_files"); do
  part="$list_dir/part-$n"
  [ -f "$part" ] && [ "$(stat -c %s "$part")" -eq 16777216 ] || head -c 16777216 /dev/urandom > "$part"
done
list_parts=("$list_dir"/part-*)
list_parts=("${list_parts[@]:0:list_files}")
cat "${list_parts[@]}" > /dev/null
list="$root/$data/list-$list_files.md5"
md5sum "${list_parts[@]}" > "$list"
split_list "$list"
check_list_rounds list "$list" tool tool-j1 md5sum md5sum-parallel tool-again
list_rows list 1.03
fi

# The small files: as many as the largest count needs, 4 KiB each, listed
# by md5sum with their full names.
if wanted small || wanted call || wanted many || wanted start; then
small_dir="$root/$data/small"
small_list="$root/$data/small.md5"
small_most=${small_counts[-1]}
if [ ! -f "$small_list" ] || [ "$(wc -l < "$small_list")" -lt "$small_most" ] ||
   [ ! -f "$(sed -n "${small_most}s/^[0-9a-f]*  //p" "$small_list")" ]; then
  rm -rf "$small_dir"
  mkdir -p "$small_dir"
  head -c $((small_most * 4096)) /dev/urandom | split -b 4096 -a 6 -d - "$small_dir/f"
  find "$small_dir" -type f | sort | xargs md5sum > "$small_list"
fi
fi
# The parts keep the numbers of a whole run.
part_number=4
if wanted small; then
for count in "${small_counts[@]}"; do
  echo
  echo "== $part_number. Check list of $(grouped "$count") cached files of 4 KiB"
  small="$root/$data/small-$count.md5"
  head -n "$count" "$small_list" > "$small"
  # Cached again just before: the system may have let some go since.
  cut -c35- "$small" | xargs cat > /dev/null
  split_list "$small"
  check_list_rounds "small-$count" "$small" tool tool-j1 md5sum md5sum-parallel tool-again
  list_rows "small-$count" 1.0
  part_number=$((part_number + 1))
done
else
  part_number=$((part_number + ${#small_counts[@]}))
fi

if wanted call; then
echo
echo "== $part_number. One CheckMD5 call on a cached 4 KiB file, in the process"
small_file=$(sed -n '1s/^[0-9a-f]*  //p' "$small_list")
small_digest=$(head -n 1 "$small_list" | cut -c1-32)
call() { # ROUND
  "${pin[@]}" "$native/small_file_benchmark" "$small_file" "$small_digest" --benchmark_repetitions=1 \
    --benchmark_min_time="$call_time" |
    while read -r name microseconds; do record call "$1" "${name#SmallFile/}" "$microseconds" - - -; done
}
for round in $(seq "$rounds"); do
  call "$round"
done
printf '  %-50s %8s\n' "median of $rounds rounds" "µs a call"
call_row() { printf '  %-50s %8.2f\n' "$2" "$(median_of call "$1" "$wall_column")"; }
call_row zelko "CheckMD5, libzelko.so"
call_row zelko-again "CheckMD5, libzelko.so, again"
call_row openssl "open, read, OpenSSL's EVP MD5, compare"
echo "  speed ratios, median of per-round ratios (the peer's time over ours):"
ratio_row "OpenSSL / CheckMD5" call openssl zelko "$wall_column" "target >= 0.9"
ratio_row "A/A: CheckMD5 again / CheckMD5" call zelko-again zelko "$wall_column"
fi
part_number=$((part_number + 1))

if wanted many; then
echo
echo "== $part_number. Check list of $(grouped "$many_entries") entries over $(grouped "$many_files") of those files"
many="$root/$data/many-$many_entries.md5"
head -n "$many_files" "$small_list" > "$many.files"
for ((i = 0; i < many_entries / many_files; i++)); do cat "$many.files"; done > "$many"
rm "$many.files"
split_list "$many"
check_list_rounds many "$many" tool md5sum md5sum-parallel tool-again
time_header
time_row many tool "zelko-check -c, default jobs ($jobs)"
time_row many tool-again "zelko-check -c, default jobs, again"
time_row many md5sum "md5sum -c"
time_row many md5sum-parallel "md5sum -c in $jobs processes (xargs -P $jobs)"
echo "  time ratios, median of per-round ratios (peer's time over ours):"
ratio_row "md5sum -c / zelko-check -c" many md5sum tool "$wall_column" "target >= 2"
ratio_row "md5sum -c x $jobs processes / zelko-check -c" many md5sum-parallel tool "$wall_column" "the fair peer"
ratio_row "A/A: zelko-check -c again / zelko-check -c" many tool-again tool "$wall_column"
printf '  peak resident memory, medians: zelko-check %.0f KiB, md5sum %.0f KiB, largest md5sum of xargs -P %d %.0f KiB\n' \
  "$(median_of many tool "$peak_column")" "$(median_of many md5sum "$peak_column")" "$jobs" \
  "$(median_of many md5sum-parallel "$peak_column")"
fi
part_number=$((part_number + 1))

if wanted file; then
echo
echo "== $part_number. Peak resident memory of the native host"
printf '  medians: empty file %.0f KiB, %d MiB file %.0f KiB\n' "$(median_of file empty "$peak_column")" "$big_mib" \
  "$(median_of file zelko "$peak_column")"
# Per round, the big file's peak over the empty file's.
growth=$(awk -v c="$peak_column" '$1 == "file" && $3 == "zelko" { f[$2] = $c } $1 == "file" && $3 == "empty" { e[$2] = $c }
              END { for (r in f) print f[r] - e[r] }' "$results" | sort -g)
printf '  %d MiB file above an empty file: median %.0f KiB, largest %d KiB   target <= 3584 KiB (3.5 MiB)\n' \
  "$big_mib" "$(quartiles <<<"$growth" | cut -d' ' -f1)" "$(tail -n 1 <<<"$growth")"
fi
part_number=$((part_number + 1))

if wanted start; then
echo
echo "== $part_number. Start-up: a list of one cached 4 KiB file, and --version"
one="$root/$data/one.md5"
head -n 1 "$small_list" > "$one"
cut -c35- "$one" | xargs cat > /dev/null
start() { # CONTESTANT ROUND
  case $1 in
    tool) measured start "$2" tool "${tool[@]}" -c "$one" ;;
    tool-again) measured start "$2" tool-again "${tool[@]}" -c "$one" ;;
    md5sum) measured start "$2" md5sum md5sum -c "$one" ;;
    tool-version) measured start "$2" tool-version "$native/zelko-check" --version ;;
    md5sum-version) measured start "$2" md5sum-version md5sum --version ;;
  esac
}
start_rounds=$((4 * rounds))
for round in $(seq "$start_rounds"); do
  run_round start "$round" tool md5sum tool-again tool-version md5sum-version
done
# Each run takes about a millisecond.
time_unit=ms
rounds=$start_rounds time_header
time_row start tool "zelko-check -c, one entry"
time_row start tool-again "zelko-check -c, one entry, again"
time_row start md5sum "md5sum -c, one entry"
time_row start tool-version "zelko-check --version"
time_row start md5sum-version "md5sum --version"
echo "  time ratios, median of per-round ratios (peer's time over ours):"
ratio_row "md5sum -c / zelko-check -c, one entry" start md5sum tool "$wall_column" "target >= 1.0"
ratio_row "md5sum --version / zelko-check --version" start md5sum-version tool-version "$wall_column" "target >= 1.0"
ratio_row "A/A: zelko-check -c again / zelko-check -c" start tool-again tool "$wall_column"
fi
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
