#!/usr/bin/env bash
# Runs a Win32 program under wine, with no installer dialogs and no debug
# chatter. A program inside a build tree runs in that build's own wine
# prefix; any other (an installed SDK, an unpacked package) in one prefix
# of the user's, ~/.cache/zelko/wineprefix, so that nothing is written
# beside it. The first start, which creates the prefix, says nothing unless
# it fails.
# Usage: cmake/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
[ "$#" -ge 1 ] || { echo "usage: $0 PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }

build_dir=$(cd "$(dirname "$1")" && pwd)
while [ "$build_dir" != / ] && [ ! -f "$build_dir/CMakeCache.txt" ]; do
  build_dir=$(dirname "$build_dir")
done
if [ "$build_dir" != / ]; then
  default_prefix=$build_dir/wineprefix
else
  default_prefix=${XDG_CACHE_HOME:-$HOME/.cache}/zelko/wineprefix
fi
export WINEPREFIX="${ZELKO_WINEPREFIX:-$default_prefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Programs started at the same time create the prefix once.
  exec 9> "$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log=$WINEPREFIX.log
    if ! { wineboot --init && wineserver --wait; } > "$log" 2>&1; then
      echo "$0: wine could not create its prefix $WINEPREFIX:" >&2
      cat "$log" >&2
      exit 1
    fi
  fi
  exec 9>&-
fi
exec wine "$@"
