#!/usr/bin/env bash
# Draws zelko-verify.ico, the program's icon: a page (the download) with a
# green seal and a white tick (verified), on nothing. Each size is drawn at
# its own pixels from the same shapes on a 256-unit grid, not scaled down
# from the largest, so the small ones stay sharp; below 32 pixels the page
# loses its lines and the seal grows, to read at a glance in a title bar.
# Needs ImageMagick. The .ico is kept in the tree beside this script; run it
# again after changing a shape.
# Usage: hosts/zelko-verify/icon/make-icon.sh
set -euo pipefail
[ "$#" -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

page='#f7f9fc'
edge='#3d5a80'
fold='#c9d6e8'
lines='#9fb3cc'
seal='#128a3e'
seal_edge='#0b6a2e'
tick='#ffffff'

# draw SIZE: the shapes for one size, on the 256-unit grid.
shapes() {
  local size=$1
  # The page, its folded corner, and (large sizes) lines of text.
  echo "stroke '$edge' stroke-width 10 fill '$page'"
  echo "path 'M 44,14 L 160,14 L 212,66 L 212,242 L 44,242 Z'"
  echo "fill '$fold' path 'M 160,14 L 160,66 L 212,66 Z'"
  if [ "$size" -ge 32 ]; then
    echo "stroke '$lines' stroke-width 12 stroke-linecap round"
    echo "line 78,72 136,72 line 78,108 178,108 line 78,144 178,144"
  fi
  # The seal with its tick, over the page's lower right.
  if [ "$size" -ge 32 ]; then
    echo "stroke '$seal_edge' stroke-width 8 fill '$seal' circle 176,186 176,250"
    echo "stroke '$tick' stroke-width 20 stroke-linecap round stroke-linejoin round fill none"
    echo "polyline 146,188 168,210 208,164"
  else
    echo "stroke '$seal_edge' stroke-width 10 fill '$seal' circle 166,176 166,254"
    echo "stroke '$tick' stroke-width 30 stroke-linecap round stroke-linejoin round fill none"
    echo "polyline 128,178 156,206 204,150"
  fi
}

frames=()
for size in 16 24 32 48 256; do
  shapes "$size" > "$work/$size.mvg"
  convert -size "${size}x${size}" xc:none \
    -draw "scale $(awk -v s="$size" 'BEGIN { printf "%.6f,%.6f", s / 256, s / 256 }') $(tr '\n' ' ' < "$work/$size.mvg")" \
    -strip -define png:exclude-chunks=date,time "PNG32:$work/$size.png"
  frames+=("$work/$size.png")
done
convert "${frames[@]}" -strip "$here/zelko-verify.ico"
