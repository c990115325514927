# The tally of a shell test (sourced, not run). Each check prints "ok: ..."
# or "FAILED: ...", and finish prints the closing line "N passed, N failed"
# and returns 1 when any check failed.
#   pass DESCRIPTION
#   fail DESCRIPTION [DETAIL...]
#   expect_equal DESCRIPTION EXPECTED ACTUAL   the two texts are the same
#   expect_success DESCRIPTION COMMAND...      the command succeeds (its output
#                                              is shown when it does not)
#   finish

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok: $1"; }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
expect_equal() {
  if [ "$2" == "$3" ]; then
    pass "$1"
  else
    fail "$1"; echo "  expected: $2"; echo "  actual:   $3"
  fi
}
expect_success() {
  local description=$1 output status=0
  shift
  output=$("$@" 2>&1) || status=$?
  if [ "$status" -eq 0 ]; then
    pass "$description"
  else
    fail "$description"
    [ -z "$output" ] || echo "$output"
  fi
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
