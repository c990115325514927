#!/usr/bin/env bash
# Runs each libFuzzer program for SECONDS (default 600) in one go, from its
# corpus in fuzz/corpus/, then merges what it found back into that corpus,
# keeping only inputs that add coverage. Exits non-zero on any finding.
# Usage: fuzz/run_fuzzers.sh [SECONDS]
set -euo pipefail
seconds=${1:-600}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz --target expected_digest_fuzzer md5_update_fuzzer > /dev/null

pids=()
for target in expected_digest md5_update; do
  work="build/fuzz/corpus-$target"
  mkdir -p "$work"
  cp -n "fuzz/corpus/$target"/* "$work"/
  "build/fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
    -artifact_prefix="build/fuzz/$target-" "$work" > "build/fuzz/$target.log" 2>&1 &
  pids+=("$!")
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for target in expected_digest md5_update; do
  echo "== $target: $(grep -E '^stat::number_of_executed_units' "build/fuzz/$target.log" | awk '{print $2}') runs in ${seconds}s"
  grep -E 'ERROR|SUMMARY|Done [0-9]+ runs' "build/fuzz/$target.log" || true
  merged="build/fuzz/merged-$target"
  rm -rf "$merged" && mkdir -p "$merged"
  "build/fuzz/fuzz/${target}_fuzzer" -merge=1 "$merged" "fuzz/corpus/$target" "build/fuzz/corpus-$target" \
    > /dev/null 2>&1
  rm -f "fuzz/corpus/$target"/* && cp "$merged"/* "fuzz/corpus/$target"/
  echo "   corpus kept: $(ls "fuzz/corpus/$target" | wc -l) inputs"
done
exit "$status"
