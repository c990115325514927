#!/usr/bin/env bash
# Runs a Win32 program of the build under wine, in a wine prefix of the
# build's own, with no installer dialogs and no debug chatter.
# Usage: cmake/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
[ "$#" -ge 1 ] || { echo "usage: $0 PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }

# The prefix lives at the top of the build tree that holds the program.
build_dir=$(cd "$(dirname "$1")" && pwd)
while [ "$build_dir" != / ] && [ ! -f "$build_dir/CMakeCache.txt" ]; do
  build_dir=$(dirname "$build_dir")
done
[ "$build_dir" != / ] || build_dir=$(cd "$(dirname "$1")" && pwd)
export WINEPREFIX="${ZELKO_WINEPREFIX:-$build_dir/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
