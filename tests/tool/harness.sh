# Shared by the tool tests (sourced, not run): the tool's command from the
# arguments, a working folder that is removed at exit, and the tally.
#   tool        the command, with paths made absolute
#   windows     1 when the tool is a Windows program (run under wine), else 0
#   work        the working folder, which is also the current one
#   pass NAME / fail NAME [DETAIL...] / finish

[ "$#" -ge 1 ] || { echo "usage: $0 TOOL [TOOL-ARGUMENT...]" >&2; exit 2; }
tool=("$@")
for i in "${!tool[@]}"; do
  [ -e "${tool[$i]}" ] && tool[$i]=$(realpath "${tool[$i]}")
done
windows=0
for word in "${tool[@]}"; do
  [[ $word == *.exe ]] && windows=1
done

work=$(mktemp -d)
trap '[ -n "${ZELKO_KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok: $1"; }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
