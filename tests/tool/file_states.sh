#!/usr/bin/env bash
# zelko-check on files that are not plain files at rest: a FIFO with a
# writer waiting on it and a device are refused by what they are, before
# anything opens them.
# Usage: tests/tool/file_states.sh TOOL   (a native build)
set -euo pipefail
source "$(dirname "$0")/harness.sh"
e=d41d8cd98f00b204e9800998ecf8427e

check() { # name, condition...
  local name=$1; shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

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
check "a FIFO and a device are FAILED open or read (status $status)" \
  test "$(cat special.out)" == $'fifo: FAILED open or read\n/dev/zero: FAILED open or read'
check "with the reason ($(tr '\n' ' ' < special.err))" grep -qx 'zelko-check: fifo: not a regular file' special.err
# Still blocked in its open, the writer is released by this reader alone
# and hands it what it wrote; the time limit only bounds a failure.
check "the FIFO's writer still waits for a reader" test "$(timeout 10 cat fifo)" == data
wait "$writer" || true

finish
