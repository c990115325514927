#!/usr/bin/env bash
# zelko-check on a large file: a progress bar on a terminal that moves and is
# erased before the result line, none without a terminal, Ctrl-C that stops
# the run through the library's own stop, and Ctrl-C while a list is still
# arriving on a pipe.
# Usage: tests/tool/interrupt_and_progress.sh TOOL   (a native build: it needs signals and a terminal)
set -euo pipefail
source "$(dirname "$0")/harness.sh"
truncate -s 1G large
digest=$(md5sum large | cut -c1-32)

check() { # name, condition...
  local name=$1; shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

# Under a pseudo-terminal the bar is on by default.
script -qec "'${tool[*]}' large $digest" /dev/null > terminal.out
frames=$(tr '\r' '\n' < terminal.out | grep -c '\] *[0-9.]*%' || true)
percentages=$(tr '\r' '\n' < terminal.out | grep -o '[0-9.]*%' | tr -d '%' | tr '\n' ' ')
last=$(tr '\r' '\n' < terminal.out | grep -v '^ *$' | tail -1)
check "bar drawn more than once on a terminal ($frames frames)" test "$frames" -ge 2
check "bar moves forward ($percentages)" test "$(tr ' ' '\n' <<<"$percentages" | sed '/^$/d' | sort -n | tr '\n' ' ')" == "$percentages"
check "bar shows bytes and speed" grep -q 'MB/s' terminal.out
check "result line after the erased bar ($last)" test "$last" == "large: OK"

# Without a terminal nothing but the result.
"${tool[@]}" large "$digest" > plain.out 2> plain.err
check "no bar without a terminal" test ! -s plain.err
check "result without a terminal" grep -qx 'large: OK' plain.out

# Ctrl-C: the next progress call answers false.
truncate -s 8G huge
status=0
"${tool[@]}" --progress huge 00000000000000000000000000000000 > interrupted.out 2> /dev/null &
pid=$!
sleep 1
kill -INT "$pid"
wait "$pid" || status=$?
check "interrupt exits with 130 (got $status)" test "$status" -eq 130
check "interrupt is reported" grep -qx 'huge: interrupted' interrupted.out

# Ctrl-C while the list arrives: the first entry is checked, the tool waits
# for more, and the interrupt ends it with 130 instead of a silent end.
printf 'x' > small
mkfifo list
"${tool[@]}" -c < list > piped.out 2> piped.err &
pid=$!
exec 4> list
md5sum small >&4
# The first line is out once small has been checked.
for _ in $(seq 100); do grep -q OK piped.out && break; sleep 0.05; done
kill -INT "$pid"
status=0
wait "$pid" || status=$?
exec 4>&-
check "interrupt while the list arrives exits with 130 (got $status)" test "$status" -eq 130
check "entries before the interrupt were checked" grep -qx 'small: OK' piped.out
check "no list end is reported ($(cat piped.err))" test ! -s piped.err

finish
