#!/usr/bin/env bash
# Ctrl-C ends zelko-check wherever it waits, with one Ctrl-C, the lines it
# prints after Ctrl-C elsewhere and death by SIGINT, as md5sum dies: blocked
# writing to a full pipe that nobody reads, waiting for the writers of two
# FIFO lists, and copying what remains of standard input for a "-" entry.
# Usage: tests/zelko-check/interrupted_waits.sh TOOL   (a native build)
set -euo pipefail
source "$(dirname "$0")/harness.sh"
e=d41d8cd98f00b204e9800998ecf8427e

# Waits until one of the process's threads sleeps in a kernel function
# matching the pattern; the time limit only bounds a failure.
wait_in() { # pid pattern
  for _ in $(seq 1000); do
    grep -qE "$2" /proc/"$1"/task/*/wchan 2> /dev/null && return 0
    sleep 0.01
  done
  return 1
}
# The status of a process that was sent Ctrl-C; 124 when it was still
# there 20 seconds later (it is then killed).
ended_or_killed() { # pid
  status=0
  if ! timeout 20 tail --pid="$1" -f /dev/null; then
    kill -KILL "$1"
    wait "$1" || true
    status=124
    return
  fi
  wait "$1" || status=$?
}
# Runs the command in the background with SIGINT as from a terminal, sends
# one once it waits as the pattern says, and gives its status.
interrupted_at() { # pattern command...
  local pattern=$1 pid
  shift
  env --default-signal=INT "$@" > run.out 2> run.err &
  pid=$!
  wait_in "$pid" "$pattern" || true
  kill -INT "$pid"
  ended_or_killed "$pid"
}

# Output to a pipe that is never read: 64 KiB fills it.
: > empty
for _ in $(seq 10000); do echo "$e  empty"; done > many.md5
mkfifo full
exec 5<> full
for jobs in 1 8; do
  for name in md5sum zelko-check; do
    program=(md5sum)
    [ "$name" = md5sum ] || program=("${tool[@]}" -j "$jobs")
    env --default-signal=INT "${program[@]}" -c many.md5 > full 2> run.err &
    pid=$!
    wait_in "$pid" 'pipe_w' || true
    kill -INT "$pid"
    ended_or_killed "$pid"
    expect_equal "$name, -j $jobs: blocked writing to a full pipe, ended by one Ctrl-C" \
      "130:" "$status:$(cat run.err)"
  done
done
exec 5>&-

# Two FIFO lists without writers: one Ctrl-C ends the run at the first.
mkfifo first.md5 second.md5
for name in md5sum zelko-check; do
  program=(md5sum)
  [ "$name" = md5sum ] || program=("${tool[@]}")
  interrupted_at 'fifo_open|wait_for_partner' "${program[@]}" -c first.md5 second.md5
  expect_equal "$name: waiting for a FIFO list's writer, ended by one Ctrl-C" "130::" \
    "$status:$(cat run.out):$(cat run.err)"
done

# What remains of standard input is copied for a "-" entry; Ctrl-C during
# the copy (strace delivers it at the copy's first read) stops that entry.
printf 'skipped' > input
printf '%s  -\n' "$(printf 'ped' | md5sum | cut -c1-32)" > dash.md5
status=0
{ dd bs=4 count=1 of=/dev/null 2> /dev/null
  env --default-signal=INT strace -qq -o /dev/null -P "$PWD/input" -e trace=read -e inject=read:signal=INT:when=1 \
    "${tool[@]}" -c dash.md5 > run.out 2> run.err; } < input || status=$?
expect_equal "Ctrl-C while standard input is copied: the entry is interrupted" "130:-: interrupted:" \
  "$status:$(cat run.out):$(cat run.err)"

finish
