#!/usr/bin/env bash
# Each listed file is judged as its name stands when its turn comes: files
# created, removed, replaced or renamed over after the run started but
# before their turn, beside md5sum on the same schedule. The change is made
# by another process while the entry before is being read by the library
# (the race shim runs it then), the list held whole so that the tool has
# read the entry ahead; and again with the list piped, the entry written
# only once the change is made, at -j 1 and -j 8.
# Usage: tests/zelko-check/at_its_turn.sh RACE-SHIM TOOL   (a native build;
#   the shim is librace_during_read.so)
set -euo pipefail
shim=$(realpath "$1"); shift
source "$(dirname "$0")/harness.sh"
sanitized_with_shim=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

digest() { printf "$1" | md5sum | cut -c1-32; }
printf 'first\n' > first
list=$(printf '%s  first\n%s  later\n' "$(digest 'first\n')" "$(digest 'later\n')")

# name | later before the run ("-": none) | the change | options
cases=(
  "created|-|printf 'later\\n' > later|"
  "removed|later\\n|rm later|"
  "removed, --ignore-missing|later\\n|rm later|--ignore-missing"
  "replaced by other bytes|later\\n|printf 'damaged\\n' > new && mv new later|"
  "renamed over by the right bytes|damaged\\n|printf 'later\\n' > new && mv new later|"
  "a folder put in its place|later\\n|rm later && mkdir later|"
)

prepare() { # before
  rm -rf later new acted
  [ "$1" = - ] || printf "$1" > later
}

for case in "${cases[@]}"; do
  IFS='|' read -r name before change options <<< "$case"
  # md5sum opens a file only at its turn: after the change.
  prepare "$before"
  sh -c "$change"
  status=0
  printf '%s\n' "$list" | md5sum -c $options - > expected.out 2> expected.err || status=$?
  expected="$status:$(cat expected.out):$(sed 's/^md5sum:/zelko-check:/' expected.err)"

  prepare "$before"
  printf '%s\n' "$list" > whole.md5
  status=0
  ZELKO_RACE=command ZELKO_RACE_FILE=$PWD/first ZELKO_RACE_COMMAND="$change" LD_PRELOAD=$shim \
    ASAN_OPTIONS=$sanitized_with_shim "${tool[@]}" -c -j 1 $options whole.md5 > actual.out 2> actual.err || status=$?
  expect_equal "-j 1, $name during the entry before" "$expected" \
    "$status:$(sed 's/whole.md5/-/' actual.out):$(sed 's/whole.md5/-/' actual.err)"

  for jobs in 1 8; do
    prepare "$before"
    status=0
    { printf '%s\n' "${list%%$'\n'*}"
      for _ in $(seq 1000); do [ -e acted ] && break; sleep 0.01; done
      printf '%s\n' "${list#*$'\n'}"; } |
      ZELKO_RACE=command ZELKO_RACE_FILE=$PWD/first ZELKO_RACE_COMMAND="$change && : > acted" LD_PRELOAD=$shim \
        ASAN_OPTIONS=$sanitized_with_shim "${tool[@]}" -c -j "$jobs" $options - > actual.out 2> actual.err || status=$?
    expect_equal "-j $jobs, $name before its line arrives" "$expected" \
      "$status:$(cat actual.out):$(cat actual.err)"
  done
done

# A FIFO put in its place is refused by what it is, without being opened
# (md5sum would wait for a writer).
prepare 'later\n'
status=0
ZELKO_RACE=command ZELKO_RACE_FILE=$PWD/first ZELKO_RACE_COMMAND="mkfifo new && mv new later" LD_PRELOAD=$shim \
  ASAN_OPTIONS=$sanitized_with_shim timeout 20 "${tool[@]}" -c -j 1 whole.md5 > actual.out 2> actual.err || status=$?
expect_equal "-j 1, a FIFO put in its place during the entry before" \
  $'1:first: OK\nlater: FAILED open or read:zelko-check: later: not a regular file\nzelko-check: WARNING: 1 listed file could not be read' \
  "$status:$(cat actual.out):$(cat actual.err)"

finish
