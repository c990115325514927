#!/usr/bin/env bash
# cmake/wine-run.sh given what names no program: it says so in its own words,
# before cd or wine can, with the status of a command not found.
# Usage: tests/windows/wine_runner_messages.sh
set -euo pipefail
[ "$#" -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
source "$(dirname "$0")/../lib/tally.sh"
source "$(dirname "$0")/../lib/wine.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

refusal() { # what the runner says and its status, for its arguments
  local status=0 message
  message=$("$wine_run" "$@" 2>&1) || status=$?
  echo "$status: $message"
}
expect_equal "a missing folder" "127: $wine_run: $work/none/a.exe: no such folder: $work/none" \
  "$(refusal "$work/none/a.exe")"
expect_equal "a missing program" "127: $wine_run: $work/a.exe: no such program" "$(refusal "$work/a.exe" argument)"
touch "$work/b.exe"
expect_equal "the prefix of a program outside any build" \
  "${ZELKO_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zelko/wineprefix}" "$("$wine_run" --prefix "$work/b.exe")"
finish
