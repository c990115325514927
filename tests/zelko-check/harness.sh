# Shared by the tool tests (sourced, not run): the tool's command from the
# arguments, a working folder that is removed at exit, and the tally of
# tests/lib/tally.sh.
#   tool        the command, with paths made absolute
#   windows     1 when the tool is a Windows program (run under wine), else 0
#   work        the working folder, which is also the current one

[ "$#" -ge 1 ] || { echo "usage: $0 TOOL [TOOL-ARGUMENT...]" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/../lib/tally.sh"
tool=("$@")
for i in "${!tool[@]}"; do
  [ -e "${tool[$i]}" ] && tool[$i]=$(realpath "${tool[$i]}")
done
windows=0
for word in "${tool[@]}"; do
  [[ $word == *.exe ]] && windows=1
done

work=$(mktemp -d)
# ld.so splits LD_PRELOAD at spaces: a shim whose path holds one is
# preloaded through a link in a folder of the test's own.
preload=
if [ -n "${shim:-}" ]; then
  preload=$(mktemp -d)
  ln -s "$shim" "$preload/shim.so"
  shim=$preload/shim.so
fi
trap '[ -n "${ZELKO_KEEP:-}" ] || rm -rf "$work" ${preload:+"$preload"}' EXIT
cd "$work"

