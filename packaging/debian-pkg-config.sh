#!/usr/bin/env bash
# Makes the zelko.pc installed under ROOT Debian's own: the prefix /usr as
# it stands, in place of the path from the file's own folder, so that
# pkg-config leaves out the system's folders and prints -lzelko alone, and
# puts no system folder ahead of another package's flags.
# Usage: packaging/debian-pkg-config.sh ROOT
set -euo pipefail
[ "$#" -eq 1 ] || { echo "usage: $0 ROOT" >&2; exit 2; }
pc=$(find "$1" -name zelko.pc)
[ -n "$pc" ] || { echo "$0: no zelko.pc under $1" >&2; exit 1; }
sed -i -e '/^# Relocatable/d' -e 's|^prefix=.*|prefix=/usr|' "$pc"
