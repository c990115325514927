# Shared by the SDK checks (sourced, not run): the tally of
# tests/lib/tally.sh and a fresh folder.
#   fresh_folder PATH    empties PATH and prints its full path

source "$(dirname "${BASH_SOURCE[0]}")/../lib/tally.sh"
fresh_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  realpath "$1"
}
