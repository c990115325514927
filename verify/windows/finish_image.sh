#!/usr/bin/env bash
# What Debian's linker (GNU ld 2.40) cannot do for ZELKO.dll itself, done to
# the linked image:
#   - its debug information goes to ZELKO.dll.debug beside it, which the
#     image names in .gnu_debuglink (with the file's CRC), so that a
#     debugger finds the symbols that the released DLL does not carry;
#   - the import and resource sections are made read-only (objcopy keeps
#     them writable): the loader makes the import address table writable
#     while it fills it, and nothing writes the resources;
#   - the image's checksum made right again after these changes;
#   - where the image defines __load_config_used (x86: its SafeSEH table),
#     the load-configuration directory points at it, and where it defines
#     ZelkoDebugDirectory (x64: CET compatibility), the debug directory;
#     ld 2.40 fills only the directories that it knows.
# Usage: verify/windows/finish_image.sh OBJCOPY OBJDUMP NM IMAGE
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 OBJCOPY OBJDUMP NM IMAGE" >&2; exit 2; }
objcopy=$1 objdump=$2 nm=$3 image=$4
folder=$(dirname "$image") name=$(basename "$image")

cd "$folder"
# objcopy dates what it writes; 0, as the link dated the image.
export SOURCE_DATE_EPOCH=0
"$objcopy" --only-keep-debug "$name" "$name.debug"
"$objcopy" --strip-all --add-gnu-debuglink="$name.debug" "$name"

le32() { # value: its four bytes, least significant first, as printf escapes
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}
u32_at() { od -An -tu4 -j"$1" -N4 "$name" | tr -d ' '; }
put32() { printf "$(le32 "$2")" | dd of="$name" bs=1 seek="$1" conv=notrunc status=none; } # offset, value
symbol() { "$nm" "$name.debug" | awk -v wanted="$1" '$3 == wanted {print $1}'; } # its address, in hexadecimal
file_offset() { # address (hexadecimal): where in the file the section that holds it has it
  local size vma file_offset
  while read -r _ _ size vma _ file_offset _; do
    if (( 16#$1 >= 16#$vma && 16#$1 < 16#$vma + 16#$size )); then
      echo $((16#$file_offset + 16#$1 - 16#$vma))
    fi
  done < <("$objdump" -h "$name" | awk '$1 ~ /^[0-9]+$/')
}
optional=$(($(u32_at 60) + 24))
if [ "$(od -An -tu2 -j"$optional" -N2 "$name" | tr -d ' ')" = 267 ]; then
  base=$(u32_at $((optional + 28))) directories=$((optional + 96)) # PE32
else
  base=$(($(u32_at $((optional + 24))) | $(u32_at $((optional + 28))) << 32)) directories=$((optional + 112))
fi
directory() { # entry, address (hexadecimal), size: data directory entry, 8 bytes each
  put32 $((directories + 8 * $1)) $((16#$2 - base))
  put32 $((directories + 8 * $1 + 4)) "$3"
}

# x86: the load configuration, whose first word is its size.
config=$(symbol __load_config_used)
if [ -n "$config" ]; then
  directory 10 "$config" "$(u32_at "$(file_offset "$config")")"
fi
# x64: the debug directory of one entry (28 bytes), whose data's place in
# the file is known only now.
debug_directory=$(symbol ZelkoDebugDirectory)
if [ -n "$debug_directory" ]; then
  directory 6 "$debug_directory" 28
  put32 $(($(file_offset "$debug_directory") + 24)) "$(file_offset "$(symbol ZelkoExDllCharacteristics)")"
fi

# IMAGE_SCN_MEM_WRITE (0x80000000) off in the headers of .idata and .rsrc.
sections=$((optional + $(od -An -tu2 -j$(($(u32_at 60) + 20)) -N2 "$name" | tr -d ' ')))
count=$(od -An -tu2 -j$(($(u32_at 60) + 6)) -N2 "$name" | tr -d ' ')
for ((i = 0; i < count; i++)); do
  header=$((sections + 40 * i))
  section_name=$(dd if="$name" bs=1 skip="$header" count=8 status=none | tr -d '\0')
  if [ "$section_name" = .idata ] || [ "$section_name" = .rsrc ]; then
    put32 $((header + 36)) $(($(u32_at $((header + 36))) & 0x7fffffff))
  fi
done

# The image's checksum again, over what the patches changed: the 16-bit
# words of the file summed with end-around carry, its checksum field taken
# as 0, plus the file's length.
checksum_at=$((optional + 64))
put32 "$checksum_at" 0
sum=$(od -An -tu2 -v "$name" | awk '{for (i = 1; i <= NF; i++) {s += $i; if (s > 65535) s -= 65535}} END {print s}')
put32 "$checksum_at" $((sum + $(stat -c %s "$name")))
