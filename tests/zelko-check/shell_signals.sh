#!/usr/bin/env bash
# Ctrl-C as a shell expects of zelko-check: started with SIGINT ignored (a
# script's background job, nohup) it runs on; interrupted, it says what it
# has to say and dies by SIGINT, so that a shell's loop around it stops as
# it stops for md5sum; a SIGINT just before the wait for a piped list ends
# that wait.
# Usage: tests/zelko-check/shell_signals.sh SHIM TOOL   (a native build; SHIM is
#   signal_before_wait.so)
set -euo pipefail
shim=$(realpath "$1"); shift
source "$(dirname "$0")/harness.sh"

printf 'x' > small
md5sum small > small.md5

# Ignored on entry: the SIGINT that arrives while the list is awaited
# changes nothing. The tool opens the list itself, after it set up its
# handling, so the open's return tells that the signal comes after it.
mkfifo ignored.md5
"${tool[@]}" -c ignored.md5 > ignored.out 2> ignored.err &
pid=$!
exec 4> ignored.md5
kill -INT "$pid"
cat small.md5 >&4 || true  # a tool that ended at the signal reads no more
exec 4>&-
status=0
wait "$pid" || status=$?
expect_equal "an inherited ignored SIGINT stays ignored ($(cat ignored.err))" 0 "$status"
expect_success "the list is checked to its end" grep -qx 'small: OK' ignored.out

# Ctrl-C reaches the shell's whole process group, as from a terminal: the
# shell stops its loop only when the program died by the signal.
mkfifo waiting.md5
env --default-signal=INT setsid bash -c \
  'for list in waiting.md5 small.md5; do "$@" -c "$list"; echo "after $list"; done' loop "${tool[@]}" \
  > loop.out 2> loop.err &
pid=$!
exec 4> waiting.md5
kill -INT -- "-$pid"
exec 4>&-
status=0
wait "$pid" || status=$?
expect_success "the shell's loop stops at Ctrl-C ($(tr '\n' ' ' < loop.out))" test ! -s loop.out
expect_equal "the shell ended by the signal too" 130 "$status"

# SIGINT between the last look at the flag and the wait: the wait ends at
# once. The writer stays, so only the signal can end it; the time limit
# only bounds a failure.
mkfifo held
exec 5<> held
status=0
# (A sanitized build lets the shim come before its runtime.)
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 LD_PRELOAD=$shim timeout 20 env --default-signal=INT "${tool[@]}" -c < held > late.out 2> late.err || status=$?
exec 5>&-
expect_equal "a SIGINT just before the wait for the list ends it (124 is the time limit)" 130 "$status"
expect_success "nothing is reported for a list cut short ($(cat late.err))" test ! -s late.err

finish
