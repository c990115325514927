#!/usr/bin/env bash
# Runs a Windows program of the build (32-bit or 64-bit) under wine, in a
# wine prefix of the build's own, with no installer dialogs and no debug
# chatter.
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

# A 64-bit program (PE machine 0x8664) needs a 64-bit prefix, which runs
# 32-bit programs too: a new one is made so, and a 32-bit one is refused.
pe_header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
machine=$(od -An -tx2 -j$((pe_header + 4)) -N2 "$1" | tr -d ' ')
if [ "$machine" = 8664 ]; then
  if [ ! -d "$WINEPREFIX" ]; then
    export WINEARCH=win64
  elif grep -q '^#arch=win32' "$WINEPREFIX/system.reg" 2>/dev/null; then
    echo "$0: $WINEPREFIX is a 32-bit wine prefix, which cannot run $1; remove it" >&2
    exit 1
  fi
fi
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
