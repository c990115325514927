#!/usr/bin/env bash
# Runs zelko-check -c and md5sum -c over the same check lists, made by md5sum,
# and compares their per-file lines, their warnings and their exit statuses.
# Usage: tests/tool/compare_with_md5sum.sh TOOL [TOOL-ARGUMENT...]
#   e.g. build/native/zelko-check, or cmake/wine-run.sh build/win32/zelko-check.exe
set -euo pipefail
source "$(dirname "$0")/harness.sh"

printf 'hello\n' > small
: > empty
head -c 33554433 /dev/urandom > big
printf 'spaced\n' > 'with space'
mkdir sub && printf 'nested\n' > sub/nested
head -c 1000 /dev/urandom > binary
head -c 600000 /dev/urandom > corrupted

md5sum small empty big 'with space' sub/nested > plain.md5
md5sum --tag small big sub/nested > tagged.md5
md5sum -b binary small > binary.md5
{
  cat plain.md5
  md5sum corrupted
  echo 'd41d8cd98f00b204e9800998ecf8427e  missing'
  echo '# a comment'
  echo ''
  echo 'not a checksum line'
  echo 'd41d8cd98f00b204e9800998ecf8427  short-digest'
  md5sum --tag small
} > mixed.md5
printf 'just words\n\n' > improper.md5
mkdir folder && echo 'd41d8cd98f00b204e9800998ecf8427e  folder' > folder.md5
# A byte changed after the list was written.
printf '\x00' | dd of=corrupted bs=1 seek=300000 conv=notrunc status=none

compare() { # name, md5sum arguments... (standard input from $stdin if set)
  local name=$1; shift
  local expected_status=0 actual_status=0
  md5sum -c "$@" < "${stdin:-/dev/null}" > expected.out 2> expected.err || expected_status=$?
  "${tool[@]}" -c "$@" < "${stdin:-/dev/null}" > actual.raw 2> actual.err || actual_status=$?
  tr -d '\r' < actual.raw > actual.out
  grep WARNING expected.err | sed 's/^md5sum:/zelko-check:/' > expected.warnings || true
  tr -d '\r' < actual.err | grep WARNING > actual.warnings || true
  if [ "$expected_status" -eq "$actual_status" ] && cmp -s expected.out actual.out &&
     cmp -s expected.warnings actual.warnings; then
    pass "$name"
  else
    fail "$name (md5sum status $expected_status, zelko-check $actual_status)"
    diff expected.out actual.out || true
    diff expected.warnings actual.warnings || true
  fi
}

compare plain plain.md5
compare tagged tagged.md5
compare binary_marker binary.md5
compare mixed mixed.md5
compare quiet --quiet mixed.md5
compare status --status mixed.md5
compare strict_with_improper_lines --strict mixed.md5
compare strict_without_improper_lines --strict plain.md5
compare no_valid_line improper.md5
compare directory folder.md5
compare missing_list no-such-list.md5
compare two_lists plain.md5 tagged.md5
stdin=plain.md5 compare standard_input
stdin=plain.md5 compare standard_input_dash -
unset stdin

finish
