#!/usr/bin/env bash
# Runs a Windows program (32-bit or 64-bit) under wine, with no installer
# dialogs and no debug chatter. A program inside a build tree runs in that
# build's own wine prefix; any other (an installed SDK, an unpacked package)
# in one prefix of the user's, ~/.cache/zelko/wineprefix, so that nothing is
# written beside it. The first start, which creates the prefix, says nothing
# unless it fails.
# Usage: cmake/wine-run.sh PROGRAM.exe [ARGUMENT...]
#        cmake/wine-run.sh --prefix PROGRAM.exe   (says which prefix it would use)
set -euo pipefail
usage="usage: $0 PROGRAM.exe [ARGUMENT...] | --prefix PROGRAM.exe"
[ "$#" -ge 1 ] || { echo "$usage" >&2; exit 2; }
show_prefix=no
if [ "$1" = --prefix ]; then
  [ "$#" -eq 2 ] || { echo "$usage" >&2; exit 2; }
  show_prefix=yes
  shift
fi

# A path that names no program is said so here, not by cd or by wine. (A
# bare name, such as cmd, is one of wine's own.)
if [[ "$1" == */* ]]; then
  [ -d "$(dirname "$1")" ] || { echo "$0: $1: no such folder: $(dirname "$1")" >&2; exit 127; }
  [ -f "$1" ] || { echo "$0: $1: no such program" >&2; exit 127; }
fi

# The prefix lives at the top of the build tree that holds the program.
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
[ "$show_prefix" = no ] || { echo "$WINEPREFIX"; exit 0; }
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# A new prefix is a 64-bit one, which runs 32-bit programs too. An old
# 32-bit prefix cannot run a 64-bit program (PE machine 0x8664): say so.
# (PROGRAM may also be one of wine's own, such as cmd.)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Programs started at the same time create the prefix once.
  exec 9> "$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log=$WINEPREFIX.log
    if ! { WINEARCH=win64 wineboot --init && wineserver --wait; } > "$log" 2>&1; then
      echo "$0: wine could not create its prefix $WINEPREFIX:" >&2
      cat "$log" >&2
      exit 1
    fi
  fi
  exec 9>&-
elif [ -f "$1" ]; then
  pe_header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  machine=$(od -An -tx2 -j$((pe_header + 4)) -N2 "$1" | tr -d ' ')
  if [ "$machine" = 8664 ] && grep -q '^#arch=win32' "$WINEPREFIX/system.reg"; then
    echo "$0: $WINEPREFIX is a 32-bit wine prefix, which cannot run $1; remove it" >&2
    exit 1
  fi
fi
# One wineserver, kept for 10 s after its last program, serves the programs
# that tests start one after another, rather than one started and shut down
# for each: under load a program once failed to start at all ("ShellExecuteEx
# failed: Internal error"), and fewer server start-ups leave fewer chances.
wineserver -p10 2> /dev/null || true
exec wine "$@"
