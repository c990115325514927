# Reading and writing the little-endian words of a PE image in place, for
# the scripts that finish images after the link (sourced, not run). The
# image is the file that $image names.
#   u32_at OFFSET        the 32-bit word at OFFSET, in decimal
#   put32 OFFSET VALUE   writes VALUE there
#   optional             (a variable) where the optional header starts

le32() { # value: its four bytes, least significant first, as printf escapes
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}
u32_at() { od -An -tu4 -j"$1" -N4 "$image" | tr -d ' '; }
put32() { printf "$(le32 "$2")" | dd of="$image" bs=1 seek="$1" conv=notrunc status=none; }
optional=$(($(u32_at 60) + 24))
