#!/usr/bin/env bash
# Every link of the Windows builds runs through this, the toolchain's linker
# launcher (cmake/mingw-w64.cmake): the link as CMake gives it, then the
# data directories that Debian's linker cannot fill, for the structures
# that the image defines (cmake/fill_image_directories.sh).
# Usage: cmake/link_windows_image.sh OBJDUMP NM LINK_COMMAND...
set -euo pipefail
[ "$#" -ge 3 ] || { echo "usage: $0 OBJDUMP NM LINK_COMMAND..." >&2; exit 2; }
objdump=$1 nm=$2
shift 2

"$@"
output= previous=
for argument; do
  [ "$previous" != -o ] || output=$argument
  previous=$argument
done
[ -z "$output" ] || "$(dirname "$0")/fill_image_directories.sh" "$objdump" "$nm" "$output"
