#!/usr/bin/env bash
# What Debian's linker (GNU ld 2.40) cannot do for ZELKO.dll itself, done to
# the linked image:
#   - its debug information goes to ZELKO.dll.debug beside it, which the
#     image names in .gnu_debuglink (with the file's CRC), so that a
#     debugger finds the symbols that the released DLL does not carry;
#   - the import and resource sections are made read-only (objcopy keeps
#     them writable): the loader makes the import address table writable
#     while it fills it, and nothing writes the resources;
#   - the load-configuration directory (x86: the SafeSEH table) and the
#     debug directory (x64: CET compatibility) filled in, and the image's
#     checksum made right again after these changes
#     (cmake/fill_image_directories.sh, as the link of other images does,
#     here with the symbols of the .debug file).
# Usage: verify/windows/finish_image.sh OBJCOPY OBJDUMP NM IMAGE
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 OBJCOPY OBJDUMP NM IMAGE" >&2; exit 2; }
objcopy=$1 objdump=$2 nm=$3 image=$4
folder=$(dirname "$image") name=$(basename "$image")
finishers=$(cd "$(dirname "$0")/../../cmake" && pwd)

cd "$folder"
image=$name
# objcopy dates what it writes; 0, as the link dated the image.
export SOURCE_DATE_EPOCH=0
"$objcopy" --only-keep-debug "$image" "$name.debug"
"$objcopy" --strip-all --add-gnu-debuglink="$name.debug" "$image"

source "$finishers/pe_bytes.sh"

# IMAGE_SCN_MEM_WRITE (0x80000000) off in the headers of .idata and .rsrc.
sections=$((optional + $(od -An -tu2 -j$(($(u32_at 60) + 20)) -N2 "$image" | tr -d ' ')))
count=$(od -An -tu2 -j$(($(u32_at 60) + 6)) -N2 "$image" | tr -d ' ')
for ((i = 0; i < count; i++)); do
  header=$((sections + 40 * i))
  section_name=$(dd if="$image" bs=1 skip="$header" count=8 status=none | tr -d '\0')
  if [ "$section_name" = .idata ] || [ "$section_name" = .rsrc ]; then
    put32 $((header + 36)) $(($(u32_at $((header + 36))) & 0x7fffffff))
  fi
done

# The load configuration and the debug directory, found by the symbols in
# ZELKO.dll.debug, and the checksum over all these changes.
"$finishers/fill_image_directories.sh" "$objdump" "$nm" "$image" "$name.debug"
