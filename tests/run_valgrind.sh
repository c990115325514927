#!/usr/bin/env bash
# Runs the native tests labelled valgrind (zelko_native_test's VALGRIND)
# under valgrind's memcheck, as ctest runs them; any error, leak or open
# file descriptor left at exit fails the run. Tests that take minutes there
# or count system calls skip themselves under memcheck
# (tests/native/memcheck.h).
# Usage: tests/run_valgrind.sh [BUILD_DIR]     (default build/native)
set -euo pipefail
build=${1:-build/native}
[ -f "$build/CTestTestfile.cmake" ] ||
  { echo "usage: $0 [BUILD_DIR]   (a configured and built native tree)" >&2; exit 2; }
source "$(dirname "$0")/lib/tally.sh"

options="--quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect --track-fds=yes"
count=$(ctest --test-dir "$build" -L valgrind -N | sed -n 's/^Total Tests: //p')
[ "${count:-0}" -gt 0 ] || { fail "no test is labelled valgrind in $build"; finish; exit 1; }
if ctest --test-dir "$build" -L valgrind -T memcheck -j "${CTEST_PARALLEL_LEVEL:-4}" --output-on-failure \
     --overwrite MemoryCheckCommand="$(command -v valgrind)" --overwrite MemoryCheckCommandOptions="$options" \
     > "$build/valgrind.log" 2>&1; then
  pass "$count tests under memcheck"
else
  fail "tests under memcheck (log: $build/valgrind.log)"
  grep -E 'Failed|Defect|Memory checking results' -A3 "$build/valgrind.log" | tail -60
fi
finish
