#!/usr/bin/env bash
# Runs the native test programs under valgrind's memcheck; any error, leak
# or open file descriptor left at exit fails the run. Tests that hash
# hundreds of megabytes are left to the other runs: under memcheck they take
# minutes and exercise no other code. So is the count of the process's read
# calls, to which valgrind's own lock adds reads of its pipe.
# Usage: tests/run_valgrind.sh [BUILD_DIR]     (default build/native)
set -euo pipefail
build=${1:-build/native}
[ -d "$build/tests/native" ] || { echo "usage: $0 [BUILD_DIR]   (a configured and built native tree)" >&2; exit 2; }

memcheck=(valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect
          --track-fds=yes)
slow='*BitCountWrapsAtTwoToThe29Bytes*:*EightThreads*:*CppException*:*at_the_threshold*:*one_over_the_threshold*'
slow+=':*ten_gibibytes*:*StopEndsTheRunAtOnce*:*ExceptionFromTheMethod*:*ChunksAreReadInPieces*'
passed=0
failed=0
for test in md5_engine_test expected_digest_test check_md5_run_test check_md5_posix_test; do
  if "${memcheck[@]}" "$build/tests/native/$test" --gtest_filter="-$slow" --gtest_brief=1 > "$build/valgrind-$test.log" 2>&1
  then
    passed=$((passed + 1)); echo "ok: $test under memcheck"
  else
    failed=$((failed + 1)); echo "FAILED: $test under memcheck"; tail -40 "$build/valgrind-$test.log"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
