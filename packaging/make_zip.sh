#!/usr/bin/env bash
# Zips a folder so that the same files give the same bytes: entries sorted,
# every date SOURCE_DATE_EPOCH (zip keeps local time; UTC here), modes
# 0644 (0755 for .exe and .dll), no owners or extra time fields (-X). The
# zip holds the folder itself as its one top-level entry.
# Usage: packaging/make_zip.sh FOLDER ZIP   (SOURCE_DATE_EPOCH set)
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: $0 FOLDER ZIP" >&2; exit 2; }
: "${SOURCE_DATE_EPOCH:?$0: SOURCE_DATE_EPOCH must be set}"
folder=$(realpath "$1") zip=$(realpath "$2")
export LC_ALL=C TZ=UTC
find "$folder" -type d -exec chmod 0755 {} +
find "$folder" -type f -exec chmod 0644 {} +
find "$folder" -type f \( -name '*.exe' -o -name '*.dll' \) -exec chmod 0755 {} +
find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$zip"
cd "$(dirname "$folder")"
find "$(basename "$folder")" -type f | sort | zip -X -D -q -@ "$zip"
