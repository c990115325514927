#!/usr/bin/env bash
# Fills in the data directories of a linked PE image that Debian's linker
# (GNU ld 2.40) leaves empty, for the structures that the image defines:
#   - __load_config_used (x86: its load configuration with the SafeSEH
#     table): the load-configuration directory, of the size its first word
#     gives;
#   - ZelkoDebugDirectory (x64: CET compatibility): the debug directory of
#     one entry, whose data's place in the file is known only now;
# and then the image's checksum, over what these patches changed. An image
# that defines neither is left as it is.
# Usage: cmake/fill_image_directories.sh OBJDUMP NM IMAGE [SYMBOLS]
#   SYMBOLS: the file whose symbol table gives the structures' addresses
#   (IMAGE itself unless it is stripped), e.g. ZELKO.dll.debug.
set -euo pipefail
[ "$#" -eq 3 ] || [ "$#" -eq 4 ] || { echo "usage: $0 OBJDUMP NM IMAGE [SYMBOLS]" >&2; exit 2; }
objdump=$1 nm=$2 image=$3 symbols=${4:-$3}

addresses=$({ "$nm" "$symbols" 2>/dev/null || true; } | awk '$3 == "__load_config_used" || $3 == "ZelkoDebugDirectory" || $3 == "ZelkoExDllCharacteristics"')
symbol() { awk -v wanted="$1" '$3 == wanted {print $1}' <<<"$addresses"; } # its address, in hexadecimal
config=$(symbol __load_config_used)
debug_directory=$(symbol ZelkoDebugDirectory)
[ -n "$config" ] || [ -n "$debug_directory" ] || exit 0

source "$(dirname "$0")/pe_bytes.sh"
file_offset() { # address (hexadecimal): where in the file the section that holds it has it
  local size vma file_offset
  while read -r _ _ size vma _ file_offset _; do
    if (( 16#$1 >= 16#$vma && 16#$1 < 16#$vma + 16#$size )); then
      echo $((16#$file_offset + 16#$1 - 16#$vma))
    fi
  done < <("$objdump" -h "$image" | awk '$1 ~ /^[0-9]+$/')
}
if [ "$(od -An -tu2 -j"$optional" -N2 "$image" | tr -d ' ')" = 267 ]; then
  base=$(u32_at $((optional + 28))) directories=$((optional + 96)) # PE32
else
  base=$(($(u32_at $((optional + 24))) | $(u32_at $((optional + 28))) << 32)) directories=$((optional + 112))
fi
directory() { # entry, address (hexadecimal), size: data directory entry, 8 bytes each
  put32 $((directories + 8 * $1)) $((16#$2 - base))
  put32 $((directories + 8 * $1 + 4)) "$3"
}

if [ -n "$config" ]; then
  directory 10 "$config" "$(u32_at "$(file_offset "$config")")"
fi
if [ -n "$debug_directory" ]; then
  directory 6 "$debug_directory" 28
  put32 $(($(file_offset "$debug_directory") + 24)) "$(file_offset "$(symbol ZelkoExDllCharacteristics)")"
fi

# The 16-bit words of the file summed with end-around carry, its checksum
# field taken as 0, plus the file's length.
checksum_at=$((optional + 64))
put32 "$checksum_at" 0
sum=$(od -An -tu2 -v "$image" | awk '{for (i = 1; i <= NF; i++) {s += $i; if (s > 65535) s -= 65535}} END {print s}')
put32 "$checksum_at" $((sum + $(stat -c %s "$image")))
