#!/usr/bin/env bash
# zelko-verify.exe's list window resized as a person resizes it, under wine
# on a virtual screen of its own (virtual_screen.sh), to the same size in
# two ways, each many steps growing and shrinking:
#   dragged   the bottom-right corner dragged with the mouse: wine's own
#             size loop, as when no window manager takes the drag
#   managed   the window resized from outside, one size after another, as
#             a window manager resizes it while a person drags its border
# After each, every control is painted in full where the layout put it: the
# three buttons each as they look in the window before any resize, and the
# two windows alike, pixel for pixel. Resized back to its first size, the
# second window is the one that opened, pixel for pixel.
# Usage: tests/zelko-verify/resize.sh WINE-RUNNER ZELKO-VERIFY.EXE OUTPUT
set -euo pipefail
[ "$#" -eq 3 ] || { echo "usage: $0 WINE-RUNNER ZELKO-VERIFY.EXE OUTPUT" >&2; exit 2; }
runner=$(realpath "$1")
program=$(realpath "$2")
out=$(realpath -m "$3")
rest_on=verdict
export LC_ALL=C.UTF-8

. "$(dirname "$0")/virtual_screen.sh"

# Managed windows, so that a resize from outside reaches the program; wine
# draws their frames, so that a screenshot holds the whole window.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f > /dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f > /dev/null 2>&1
wineserver -w

for name in a.bin b.bin c.bin; do head -c 3000 /dev/urandom > "$files/$name"; done
(cd "$files" && md5sum a.bin b.bin c.bin > MD5SUMS)

shows_green_verdict() { at_least "$(share "$1" verdict "$verified_green")" 0.02; }

# The pointer rests on the title bar, over no control that it would light.
rest_on_title() {
  local left top width height
  read -r left top width height <<< "${rect[window]}"
  xdotool mousemove $((left + width / 2)) $((top + 8))
}

# opened NAME: the window open on the list, verified, its pointer at rest.
opened() {
  open_window "$1" "$(windows_path "$files/MD5SUMS")" &&
    wait_for "$log" '^verdict All 3 files are OK$' 30 && rest_on_title &&
    shot_until "$1" 5000 shows_green_verdict
}

# resize_by STEP: one step of the sizes a resize goes through (STEP
# times 6 pixels wider and 4 taller than at the start, within the screen),
# made by resize_step WIDTH HEIGHT; the next step waits until the
# window has laid itself out at the size.
resize_by() {
  local width=$((start_width + $1 * 6)) height=$((start_height + $1 * 4))
  mark_log
  resize_step "$width" "$height"
  wait_for_new "^control window $start_left $start_top $width $height\$" 10 &&
    rect[window]="$start_left $start_top $width $height"
}

# holds_whole PICTURE CONTROL top|bottom: the control's look before any
# resize is found whole, pixel for pixel, in that quarter of the right half
# of the window in PICTURE.
holds_whole() {
  local left top width height
  read -r left top width height <<< "${rect[window]}"
  [ "$3" = top ] || top=$((top + height * 3 / 4))
  convert "$out/$1.png" -crop "$((width / 2))x$((height / 4))+$((left + width / 2))+$top" +repage "$out/$1-$3.png"
  compare -metric AE -subimage-search "$out/$1-$3.png" "$out/$2-before.png" null: > /dev/null 2>&1
}

# alike CASE PICTURE REFERENCE WHAT: the window, shot as PICTURE, is the
# one in REFERENCE, pixel for pixel, within 5 s; if not, their difference
# is kept as PICTURE-difference.png.
reference=
like_reference() { [ "$(compare -metric AE "$out/$1-window.png" "$out/$reference-window.png" null: 2>&1)" = 0 ]; }
alike() {
  reference=$3
  if shot_until "$2" 5000 like_reference; then
    pass "$1: the window is $4, pixel for pixel"
  else
    compare "$out/$2-window.png" "$out/$3-window.png" "$out/$2-difference.png" || true
    fail "$1: $(compare -metric AE "$out/$2-window.png" "$out/$3-window.png" null: 2>&1) pixels differ from $4" \
      "(see $2-difference.png)"
  fi
}

buttons_whole() { holds_whole "$1" browse top && holds_whole "$1" verify bottom && holds_whole "$1" cancel bottom; }

# Wider, narrower, taller and shorter, and then the last size.
steps=(2 4 6 8 10 12 14 16 18 20 17 14 11 8 5 7 9 11 13 15)
resized() {
  local step
  for step in "${steps[@]}"; do resize_by "$step" || return 1; done
}
final="the last $((${steps[-1]} * 6)) pixels wider and $((${steps[-1]} * 4)) taller"

# The first window: its buttons as they look before any resize, then its
# corner dragged.
if opened dragged; then
  for control in browse verify cancel; do
    read -r left top width height <<< "${rect[$control]}"
    convert "$out/dragged.png" -crop "${width}x${height}+${left}+${top}" +repage "$out/$control-before.png"
  done
  read -r start_left start_top start_width start_height <<< "${rect[window]}"
  corner_x=$((start_left + start_width - 2)) corner_y=$((start_top + start_height - 2))
  resize_step() { xdotool mousemove $((corner_x + $1 - start_width)) $((corner_y + $2 - start_height)); }
  xdotool mousemove "$corner_x" "$corner_y" mousedown 1
  resized_ok=no
  ! resized || resized_ok=yes
  xdotool mouseup 1
  rest_on_title
  if [ "$resized_ok" = yes ] && shot_until dragged-resized 5000 buttons_whole; then
    pass "dragged: ${#steps[@]} sizes, $final: the three buttons painted whole"
  else
    fail "dragged: ${#steps[@]} sizes (laid out: $resized_ok), $final: a button is not painted whole" \
      "(see dragged-resized.png)"
  fi
  xdotool key Escape
  wait_for "$log" '^closed$' 10 && ended_within 10 || fail "dragged: Esc did not close the window"

  # The second window: resized from outside through the same sizes, and
  # then like the first pixel for pixel; then back to its first size.
  if opened managed; then
    managed=$(find_window 'ZELKO Verify$' 10)
    resize_step() { xdotool windowsize "$managed" "$1" "$2"; }
    if resized && rest_on_title && shot_until managed-resized 5000 buttons_whole; then
      pass "managed: ${#steps[@]} sizes, $final: the three buttons painted whole"
    else
      fail "managed: ${#steps[@]} sizes, $final: a button is not painted whole (see managed-resized.png)"
    fi
    alike managed managed-resized dragged-resized "the dragged window"
    # Back at its first size, it is as it was when it opened.
    resize_by 0 && rest_on_title || fail "managed: not laid out again at its first size"
    alike managed managed-back managed "the window as it opened"
    xdotool key Escape
    wait_for "$log" '^closed$' 10 && ended_within 10 || fail "managed: Esc did not close the window"
  else
    fail "managed: the window did not open on its list"
  fi
else
  fail "dragged: the window did not open on its list"
fi

echo "screenshots in $out"
finish
