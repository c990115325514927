# Shared by the SDK checks (sourced, not run): the tally and a fresh folder.
#   expect DESCRIPTION EXPECTED ACTUAL   compares two texts
#   run DESCRIPTION COMMAND...           runs a check, its output shown on failure
#   fail DESCRIPTION...                  counts a failure
#   finish SUMMARY                       says SUMMARY, or how many failed (status 1)
#   fresh_folder PATH                    empties PATH and prints its full path

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
expect() {
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
  else
    fail "$1"; echo "  expected: $2"; echo "  actual:   $3"
  fi
}
run() {
  local description=$1 output
  shift
  if output=$("$@" 2>&1); then
    echo "ok: $description"
  else
    fail "$description"; echo "$output"
  fi
}
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
  echo "$1"
}
fresh_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  realpath "$1"
}
