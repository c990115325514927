#!/usr/bin/env bash
# zelko-check on a large file: a progress bar on a terminal that moves and is
# erased before the result line, none without a terminal, Ctrl-C that stops
# the run through the library's own stop, and Ctrl-C while a list is still
# arriving on a pipe; with several files at once, results in list order
# whatever order they finish in, one progress line for the list, and Ctrl-C
# that stops every file in progress.
# Usage: tests/zelko-check/interrupt_and_progress.sh TOOL   (a native build: it needs signals and a terminal)
set -euo pipefail
source "$(dirname "$0")/harness.sh"
truncate -s 1G large
digest=$(md5sum large | cut -c1-32)

# A script's background job starts with Ctrl-C ignored, and the tool keeps
# it so; these jobs stand for a program started from a terminal.
# (env runs the tool in its own process, whose number $! then is.)
interruptible=(env --default-signal=INT)
# Runs the tool in the background and sends it SIGINT a second later, in
# the middle of a file far too large to finish; its exit status is left in
# $status (130 as well for a death by SIGINT).
interrupt_after_a_second() { # stdout file, stderr file, tool arguments...
  local out=$1 err=$2; shift 2
  "${interruptible[@]}" "${tool[@]}" "$@" > "$out" 2> "$err" &
  local pid=$!
  sleep 1
  kill -INT "$pid"
  status=0
  wait "$pid" || status=$?
}

# Under a pseudo-terminal the bar is on by default.
script -qec "'${tool[*]}' large $digest" /dev/null > terminal.out
frames=$(tr '\r' '\n' < terminal.out | grep -c '\] *[0-9.]*%' || true)
percentages=$(tr '\r' '\n' < terminal.out | grep -o '[0-9.]*%' | tr -d '%' | tr '\n' ' ')
last=$(tr '\r' '\n' < terminal.out | grep -v '^ *$' | tail -1)
expect_success "bar drawn more than once on a terminal ($frames frames)" test "$frames" -ge 2
expect_success "bar moves forward ($percentages)" test "$(tr ' ' '\n' <<<"$percentages" | sed '/^$/d' | sort -n | tr '\n' ' ')" == "$percentages"
expect_success "bar shows bytes and speed" grep -q 'MB/s' terminal.out
expect_success "result line after the erased bar ($last)" test "$last" == "large: OK"

# Without a terminal nothing but the result.
"${tool[@]}" large "$digest" > plain.out 2> plain.err
expect_success "no bar without a terminal" test ! -s plain.err
expect_success "result without a terminal" grep -qx 'large: OK' plain.out

# Names on the progress lines, which even --quiet draws: a line feed or an
# escape sequence in a name never reaches the terminal, and a name cut to
# fit is cut between characters, so that what is drawn stays UTF-8.
odd=$'odd\n\033[2Jname' long=$(printf '\xc3\xa9%.0s' {1..100})
truncate -s 64M "$odd" "$long"
zeros=$(head -c 64M /dev/zero | md5sum | cut -c1-32)
md5sum "$odd" "$long" > names.md5
for run in "odd name:$odd" "long name:$long" "list:names.md5"; do
  what=${run%%:*}
  if [ "$what" = list ]; then
    "${tool[@]}" --quiet --progress -c -j 1 names.md5 2> names.err
  else
    "${tool[@]}" --quiet --progress "${run#*:}" "$zeros" 2> names.err
  fi
  expect_success "$what: a name is drawn" grep -q -e name -e $'\xc3\xa9' names.err
  expect_success "$what: no line feed or escape character of a name is drawn" \
    test "$(tr -cd '\n\033' < names.err | wc -c)" -eq 0
  expect_success "$what: the drawn lines are UTF-8" iconv -f UTF-8 -t UTF-8 names.err -o /dev/null
done
rm "$odd" "$long"

# Ctrl-C: the next progress call answers false.
truncate -s 8G huge
interrupt_after_a_second interrupted.out /dev/null --progress huge 00000000000000000000000000000000
expect_success "interrupt exits with 130 (got $status)" test "$status" -eq 130
expect_success "interrupt is reported" grep -qx 'huge: interrupted' interrupted.out

# Ctrl-C while the list arrives: the first entry is checked, the tool waits
# for more, and the interrupt ends it with 130 instead of a silent end.
printf 'x' > small
mkfifo list
"${interruptible[@]}" "${tool[@]}" -c < list > piped.out 2> piped.err &
pid=$!
exec 4> list
md5sum small >&4
# The first line is out once small has been checked.
for _ in $(seq 100); do grep -q OK piped.out && break; sleep 0.05; done
kill -INT "$pid"
status=0
wait "$pid" || status=$?
exec 4>&-
expect_success "interrupt while the list arrives exits with 130 (got $status)" test "$status" -eq 130
expect_success "entries before the interrupt were checked" grep -qx 'small: OK' piped.out
expect_success "no list end is reported ($(cat piped.err))" test ! -s piped.err

# Several files at once: the large one finishes last, its line comes first.
printf 'y' > small2
md5sum large small small2 > order.md5
"${tool[@]}" -c -j 3 order.md5 > order.out
expect_success "results in list order with 3 jobs" test "$(cat order.out)" == $'large: OK\nsmall: OK\nsmall2: OK'

# The progress line for a list on a terminal: files and bytes of the whole
# run, erased before each result line.
script -qec "'${tool[*]}' -c -j 2 order.md5" /dev/null > list-terminal.out
expect_success "list progress shows files and bytes" grep -q 'files .*MB' list-terminal.out
expect_success "list progress is erased before the results" \
  test "$(tr '\r' '\n' < list-terminal.out | grep -v '^ *$' | grep -v files | tr -d '\r')" == "$(cat order.out)"

# Many small files on 8 threads: results arrive while other files draw the
# line, and none may be drawn between the erasing and a result. Each line,
# after its last carriage return, is then the result alone.
mkdir many
for i in $(seq 3000); do echo "$i" > "many/$i"; done
(cd many && md5sum $(seq 3000)) > many.md5
sed 's|  |  many/|' many.md5 > many-here.md5
"${tool[@]}" -c -j 8 --progress many-here.md5 > many.out 2>&1
drawn_into=$(sed 's/.*\r//' many.out | grep -v '^$' | grep -cv '^many/[0-9]*: OK$' || true)
expect_success "no result line is drawn over by the list progress ($drawn_into)" test "$drawn_into" -eq 0

# Ctrl-C with three files in progress: each says interrupted in its place,
# a file that finished says OK, files not started say nothing.
truncate -s 8G huge2 huge3
md5sum small > small.md5
{ echo "0123456789abcdef0123456789abcdef  huge"; echo "0123456789abcdef0123456789abcdef  huge2"
  cat small.md5; echo "0123456789abcdef0123456789abcdef  huge3"; cat small.md5 small.md5; } > several.md5
interrupt_after_a_second several.out several.err -c -j 3 several.md5
expect_success "interrupt with several files exits with 130 (got $status)" test "$status" -eq 130
expect_success "every file in progress is interrupted, in list order ($(tr '\n' ' ' < several.out))" \
  test "$(cat several.out)" == $'huge: interrupted\nhuge2: interrupted\nsmall: OK\nhuge3: interrupted'

# Ctrl-C inside a file: the lines after it are never reached, so an
# improper one there is not reported either.
printf '%s  huge\nnot a checksum line\n' 0123456789abcdef0123456789abcdef > then-improper.md5
interrupt_after_a_second then-improper.out then-improper.err -c -w -j 1 then-improper.md5
expect_success "interrupt before an improper line exits with 130 (got $status)" test "$status" -eq 130
expect_success "nothing is reported for the lines after the interrupted file ($(cat then-improper.err))" \
  test ! -s then-improper.err

finish
