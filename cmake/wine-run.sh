#!/usr/bin/env bash
# Runs a Win32 program of the build under wine, in a wine prefix of the
# build's own, with no installer dialogs and no debug chatter.
# Usage: cmake/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
[ "$#" -ge 1 ] || { echo "usage: $0 PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }

program_dir=$(cd "$(dirname "$1")" && pwd)
export WINEPREFIX="${ZELKO_WINEPREFIX:-$program_dir/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
