#!/usr/bin/env bash
# zelko-check with one FILE and DIGEST, its usage errors, and where it
# departs from md5sum -c on purpose: what it prints and the exit status that
# scripts see.
# Usage: tests/zelko-check/command_line.sh TOOL [TOOL-ARGUMENT...]
set -euo pipefail
source "$(dirname "$0")/harness.sh"
printf 'abc' > abc

matches() { # file, pattern ("" for an empty file)
  if [ -z "$2" ]; then [ ! -s "$1" ]; else tr -d '\r' < "$1" | grep -Eq -- "$2"; fi
}
expect_patterns() { # name, status, stdout pattern, stderr pattern, arguments... (standard input from $input if set)
  local name=$1 status=$2 out=$3 err=$4; shift 4
  local actual=0
  "${tool[@]}" "$@" > out.raw 2> err.raw < "${input:-/dev/null}" || actual=$?
  if [ "$actual" -eq "$status" ] && matches out.raw "$out" && matches err.raw "$err"; then
    pass "$name"
  else
    fail "$name (status $actual, expected $status)"
    cat out.raw err.raw
  fi
}

expect_patterns match 0 '^abc: OK$' '' abc 900150983cd24fb0d6963f7d28e17f72
expect_patterns match_upper_case 0 '^abc: OK$' '' abc 900150983CD24FB0D6963F7D28E17F72
expect_patterns mismatch 1 '^abc: FAILED$' '' abc 00000000000000000000000000000000
expect_patterns quiet_match 0 '' '' --quiet abc 900150983cd24fb0d6963f7d28e17f72
expect_patterns status_mismatch 1 '' '' --status abc 00000000000000000000000000000000
expect_patterns missing_file 1 '^missing: FAILED open or read$' '^zelko-check: missing: No such file or directory$' \
  missing 900150983cd24fb0d6963f7d28e17f72
expect_patterns not_a_digest 1 '' "not an MD5 digest" abc 9001
expect_patterns no_arguments 1 '' "Try 'zelko-check --help'" 
expect_patterns one_argument 1 '' "Try 'zelko-check --help'" abc
expect_patterns unknown_option 1 '' "unrecognized option '--frobnicate'" --frobnicate abc 900150983cd24fb0d6963f7d28e17f72
expect_patterns library_needs_a_path 1 "" "option '--library' requires an argument" --library
expect_patterns missing_library 1 '' 'cannot load the ZELKO library' --library no-such-library abc 900150983cd24fb0d6963f7d28e17f72
printf '900150983cd24fb0d6963f7d28e17f72  abc\n' > abc.md5
expect_patterns jobs_clustered 0 '^abc: OK$' '' -cj2 abc.md5
expect_patterns jobs_long 0 '^abc: OK$' '' --jobs=1 -c abc.md5
expect_patterns jobs_zero 1 '' "invalid number of jobs: '0'" -c -j 0 abc.md5
expect_patterns jobs_not_a_number 1 '' "invalid number of jobs: 'x'" -c --jobs x abc.md5
expect_patterns jobs_missing 1 '' "option requires an argument -- 'j'" -c abc.md5 -j
expect_patterns jobs_long_missing 1 '' "option '--jobs' requires an argument" -c abc.md5 --jobs
expect_patterns help 0 'Usage: zelko-check' '' --help
expect_patterns help_states_the_departures 0 'devices and pipes' '' --help
expect_patterns version 0 '^zelko-check \(ZELKO\) [0-9]' '' --version

# Departures from md5sum: the library verifies files on disk only, and a
# list may start with a UTF-8 byte-order mark.
e=d41d8cd98f00b204e9800998ecf8427e
printf '\xef\xbb\xbf%s  abc\r\n' 900150983cd24fb0d6963f7d28e17f72 > bom.md5
expect_patterns byte_order_mark_skipped 0 '^abc: OK$' '' -c bom.md5
if [ "$windows" = 0 ]; then
  expect_patterns device_is_not_a_file 1 '^/dev/null: FAILED open or read$' '^zelko-check: /dev/null: not a regular file$' \
    /dev/null "$e"
  mkfifo fifo
  expect_patterns fifo_is_not_a_file 1 '^fifo: FAILED open or read$' '^zelko-check: fifo: not a regular file$' fifo "$e"
  printf '%s  -\n' "$e" > dash.md5
  input=<(printf '') expect_patterns pipe_on_standard_input 1 '^-: FAILED open or read$' \
    '^zelko-check: -: not a regular file$' -c dash.md5
  expect_patterns process_substitution 1 'FAILED open or read$' 'not a regular file$' <(printf '') "$e"
fi

# The default number of jobs counts the processors that the tool may run on,
# at most 8. Workers start as entries wait for them, so each entry names a
# file that takes a while to hash (32 MiB): all 16 entries of its list, a
# FIFO that this shell holds the other end of, are waiting before the first
# is done. Its threads are counted once every entry has been checked; beside
# the same run with -j 1, the count leaves out threads of the runtime's own
# (a sanitizer's).
if [ "$windows" = 0 ]; then
  truncate -s 32M slow
  slow_digest=$(md5sum < slow | cut -d' ' -f1)
  threads_on() { # CPU list for taskset, the tool's options before -c
    local cpus=$1 pid threads
    shift
    mkfifo wait.fifo
    taskset -c "$cpus" "${tool[@]}" "$@" -c wait.fifo > threads.out 2>&1 &
    pid=$!
    exec 3> wait.fifo
    for _ in $(seq 16); do echo "$slow_digest  slow"; done >&3
    for _ in $(seq 1000); do
      [ "$(wc -l < threads.out)" -ge 16 ] && break
      sleep 0.01
    done
    threads=$(ls "/proc/$pid/task" | wc -l)
    exec 3>&-
    wait "$pid" || true
    rm wait.fifo
    echo "$threads"
  }
  processors=$(nproc)
  for cpus in 0 "0-$((processors - 1))"; do
    count=$(taskset -c "$cpus" nproc)
    expected=$((count < 8 ? count : 8))
    actual=$(( $(threads_on "$cpus") - $(threads_on "$cpus" -j 1) + 1 ))
    if [ "$actual" -eq "$expected" ]; then
      pass "default jobs on processors $cpus: $expected"
    else
      fail "default jobs on processors $cpus: $actual, expected $expected"
    fi
  done
fi
finish
