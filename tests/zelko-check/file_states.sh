#!/usr/bin/env bash
# zelko-check on files that are not plain files at rest: a FIFO with a
# writer waiting on it and a device are refused by what they are, before
# anything opens them; a file that grows or loses its name while the
# library reads it, and reads that fail once or always, beside md5sum
# under the same injected faults.
# Usage: tests/zelko-check/file_states.sh RACE-SHIM TOOL   (a native build; the
#   shim is race_during_read.so)
set -euo pipefail
shim=$(realpath "$1"); shift
source "$(dirname "$0")/harness.sh"
e=d41d8cd98f00b204e9800998ecf8427e

# A sanitized build lets a shim come before its runtime, and finds no
# leaks under ptrace.
sanitized_with_shim=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
sanitized_under_strace=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0


# A writer blocked in its open of a FIFO. Opening the FIFO to refuse it
# would release the writer, and closing it unread would then kill it.
mkfifo fifo
{ exec 3> fifo; echo data >&3; } &
writer=$!
for _ in $(seq 500); do
  [ "$(cat "/proc/$writer/wchan" 2> /dev/null)" = wait_for_partner ] && break
  sleep 0.01
done
printf '%s  fifo\n%s  /dev/zero\n' "$e" "$e" > special.md5
status=0
"${tool[@]}" -c special.md5 > special.out 2> special.err || status=$?
expect_equal "a FIFO and a device are FAILED open or read" $'fifo: FAILED open or read\n/dev/zero: FAILED open or read' "$(cat special.out)"
expect_success "with the reason ($(tr '\n' ' ' < special.err))" grep -qx 'zelko-check: fifo: not a regular file' special.err
# Still blocked in its open, the writer is released by this reader alone
# and hands it what it wrote; the time limit only bounds a failure.
expect_equal "the FIFO's writer still waits for a reader" data "$(timeout 10 cat fifo)"
wait "$writer" || true

# Races at a known moment: the library's first read of victim grows it, or
# removes its name, after the library measured it. md5sum reads what is
# there when it reads: the grown file does not match; the removed one,
# still open, reads to its end as it was.
raced() { # race, list, tool arguments...
  local race=$1 list=$2; shift 2
  printf 'content\n' > victim
  status=0
  ZELKO_RACE=$race ZELKO_RACE_FILE=$PWD/victim LD_PRELOAD=$shim ASAN_OPTIONS=$sanitized_with_shim \
    "${tool[@]}" -c "$@" "$list" \
    > raced.out 2> raced.err || status=$?
}
md5sum_of() { printf '%s  victim\n' "$(printf "$1" | md5sum | cut -c1-32)"; }
md5sum_of 'content\n' > matching.md5
md5sum_of 'other\n' > mismatching.md5
# Entries before the victim: its check comes while the reader has the
# whole list, as in a run of many files.
: > empty
printf '%s  empty\n%s  empty\n' "$e" "$e" > ahead.md5
cat ahead.md5 matching.md5 > ahead-matching.md5
cat ahead.md5 mismatching.md5 > ahead-mismatching.md5
ahead=$'empty: OK\nempty: OK\n'
for jobs in 1 4; do
  raced grow ahead-matching.md5 -j "$jobs"
  expect_equal "-j $jobs: a file grown during its check is FAILED" "1:${ahead}victim: FAILED" "$status:$(cat raced.out)"
  raced remove ahead-mismatching.md5 -j "$jobs" --ignore-missing
  expect_equal "-j $jobs: a mismatching file removed during its check is FAILED, never missing" \
    "1:${ahead}victim: FAILED" "$status:$(cat raced.out)"
  raced remove ahead-matching.md5 -j "$jobs"
  expect_equal "-j $jobs: a matching file removed during its check is OK" "0:${ahead}victim: OK" "$status:$(cat raced.out)"
done

# A file whose size the system reports as 0 but which has content.
printf '%s  /proc/sys/kernel/ostype\n' "$e" > proc.md5
status=0
"${tool[@]}" -c proc.md5 > proc.out 2> proc.err || status=$?
expect_equal "a file of reported size 0 with content is FAILED" '1:/proc/sys/kernel/ostype: FAILED' "$status:$(cat proc.out)"

# Read errors injected into the system calls themselves, by strace: every
# read of the file fails, as md5sum sees it too; or only the first fails
# (the library's), and the file then reads to its digest: not a mismatch.
printf 'content\n' > victim
injected() { # which reads, command...
  local when=$1; shift
  status=0
  ASAN_OPTIONS=$sanitized_under_strace strace -f -qq -o /dev/null -P "$PWD/victim" -e trace=read \
    -e inject=read:error=EIO:when="$when" "$@" \
    > injected.out 2> injected.err || status=$?
  sed -i 's/^md5sum:/zelko-check:/' injected.err
}
injected 1+ md5sum -c matching.md5
expected="$status:$(cat injected.out):$(cat injected.err)"
injected 1+ "${tool[@]}" -c matching.md5
expect_equal "every read failing is md5sum's Input/output error" "$expected" "$status:$(cat injected.out):$(cat injected.err)"
injected 1 "${tool[@]}" -c matching.md5
expect_equal "one failed read is FAILED open or read, not a mismatch" '1:victim: FAILED open or read' "$status:$(cat injected.out)"
expect_success "with a reason that says so ($(head -1 injected.err))" \
  grep -qx 'zelko-check: victim: the file could not be read in full or changed while it was verified' injected.err

finish
