#!/usr/bin/env bash
# zelko-verify.exe under wine on a virtual screen of its own (Xvfb), driven
# with xdotool as a person would drive it, and checked from the window's
# state log (ZELKO_VERIFY_LOG) and from screenshots (ImageMagick), through
# virtual_screen.sh.
#   verified     a file with FILE.md5 beside it, Verify by Enter
#   browse       no file given: Alt+B opens the Open dialog, where a typed
#                path and Enter choose the file
#   mismatch     a damaged copy named in an md5sum list of its folder
#   unreadable   a missing file, its path and digest typed into the boxes,
#                from one to the other by Tab
#   names        a name in Cyrillic, Japanese and accented Latin letters,
#                through the UTF-8 code page that the manifest asks for
#   coalesced    200 MiB through the real library: far fewer bar updates
#                than progress calls, none closer than the window's interval
#   cancelled    200 MiB through paced-ZELKO.dll, cancelled part-way: the bar
#                part-way in one screenshot, "Cancelled" and an idle window
#                in the next, within a second of the click; then Esc closes
#   close        the window closed during a run: the run is cancelled and
#                the program ends
# Screenshots are kept in OUTPUT; docs/ has two of them, cropped to the
# window (cancelled-running-window.png and mismatch-window.png).
# Usage: tests/gui/verify_dialog.sh WINE-RUNNER ZELKO-VERIFY.EXE PACED-ZELKO.DLL OUTPUT
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 WINE-RUNNER ZELKO-VERIFY.EXE PACED-ZELKO.DLL OUTPUT" >&2; exit 2; }
runner=$(realpath "$1")
program=$(realpath "$2")
paced=$(realpath "$3")
out=$(realpath -m "$4")
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log
# The files that the window shows; a short path reads well in the pictures.
files_root=$(mktemp -d /tmp/zelko-gui.XXXXXX)
files="$files_root/Downloads"
mkdir "$files"

. "$(dirname "$0")/virtual_screen.sh"

# Cancelled: the bar empty, and the result line holds a word in none of the
# result colours (it is grey).
shows_cancelled() {
  local other face written
  bar_is_empty "$1" || return 1
  for other in "$verified_green" "$mismatch_red" "$unreadable_amber"; do
    at_most "$(share "$1" result "$other")" 0.001 || return 1
  done
  read -r left top _ _ <<< "${rect[result]}"
  face=$(convert "$out/$1.png" -format "%[pixel:p{$left,$top}]" info:)
  written=$(awk -v s="$(share "$1" result "$face")" 'BEGIN { print 1 - s }')
  at_least "$written" 0.02
}

# check_result CASE WORD COLOUR: the log's result, and the result line drawn
# in COLOUR (a mark and a word) and in none of the other result colours.
shows_colour=
shows_result_colour() {
  local other
  mark=$(share "$1" result "$shows_colour")
  at_least "$mark" 0.02 || return 1
  for other in "$verified_green" "$mismatch_red" "$unreadable_amber"; do
    [ "$other" = "$shows_colour" ] || at_most "$(share "$1" result "$other")" 0.001 || return 1
  done
}
check_result() {
  local name=$1 word=$2
  shows_colour=$3 mark=
  wait_for "$log" "^result $word\$" 30 || { fail "$name: no 'result $word' in the log"; return; }
  if wait_for "$log" '^state idle$' 5 && shot_until "$name" 5000 shows_result_colour; then
    pass "$name: $word, $mark of the result line in its colour"
  else
    fail "$name: $word in the log, but the window shows otherwise (result colour share $mark)"
  fi
}

# close_with_esc CASE: Esc on an idle window closes it, and the program ends.
close_with_esc() {
  xdotool key Escape
  if wait_for "$log" '^closed$' 10 && ended_within 10; then pass "$1: Esc closes the idle window"
  else fail "$1: Esc did not close the window"; fi
}

cd "$files"
head -c 3000000 /dev/urandom > setup.exe
md5sum setup.exe > setup.exe.md5
good_digest=$(cut -d' ' -f1 setup.exe.md5)
mkdir damaged
cp setup.exe damaged/setup.exe
printf '\x5a' | dd of=damaged/setup.exe bs=1 seek=1500000 conv=notrunc status=none
(cd damaged && md5sum --tag ../setup.exe | sed 's|\.\./||' > CHECKSUMS.md5)
unusual_name='Проверка 日本語 café.bin'
head -c 100000 /dev/urandom > "$unusual_name"
md5sum "$unusual_name" > "$unusual_name.md5"
unusual_digest=$(cut -d' ' -f1 "$unusual_name.md5")
# 200 MiB, written quickly: zeros with one random block at the end.
truncate -s $((200 * 1024 * 1024 - 4096)) installer.iso
head -c 4096 /dev/urandom >> installer.iso
md5sum installer.iso > MD5SUMS

# verified: the digest comes from setup.exe.md5 beside the file.
open_window verified "$(windows_path "$files/setup.exe")"
if grep -qxF "expected $good_digest $(windows_path "$files/setup.exe.md5")" "$log"; then
  pass "verified: expected digest filled from setup.exe.md5"
else
  fail "verified: expected digest not filled from setup.exe.md5" "$(grep '^expected' "$log" || true)"
fi
xdotool key Return
check_result verified verified "$verified_green"
# The full bar of a finished run gives the colour that bar_fill looks for.
shot_until verified 5000 bar_is_coloured || fail "verified: the bar is not filled"
close_with_esc verified

# browse: the Open dialog, by its Alt key.
open_window browse
xdotool key alt+b
chooser=
deadline=$(($(now_ms) + 30000))
until chooser=$(xdotool search --onlyvisible --name '^Choose the file to verify$' 2> /dev/null | head -1) &&
      [ -n "$chooser" ] || [ "$(now_ms)" -ge "$deadline" ]; do
  sleep 0.05
done
if [ -n "$chooser" ]; then
  eval "$(xdotool getwindowgeometry --shell "$chooser")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdotool type --delay 5 "$(windows_path "$files/setup.exe")"
  xdotool key Return
  if wait_for "$log" "^expected $good_digest " 10; then
    pass "browse: the Open dialog chose the file, and its list gave the digest"
    point_at result
    xdotool key Return
    check_result browse verified "$verified_green"
  else
    fail "browse: the file typed into the Open dialog did not arrive"
  fi
else
  fail "browse: Alt+B did not open the Open dialog"
fi
point_at result
close_with_esc browse

# mismatch: the damaged copy's digest comes from the md5sum list of its
# folder, which names it; Verify by a click.
open_window mismatch "$(windows_path "$files/damaged/setup.exe")"
if grep -qxF "expected $good_digest $(windows_path "$files/damaged/CHECKSUMS.md5")" "$log"; then
  pass "mismatch: expected digest filled from the folder's list"
else
  fail "mismatch: expected digest not filled from the folder's list" "$(grep '^expected' "$log" || true)"
fi
click verify
check_result mismatch does-not-match "$mismatch_red"
if shot_until mismatch 5000 bar_is_full; then pass "mismatch: the bar is full"; else fail "mismatch: the bar is not full"; fi
close_with_esc mismatch

# unreadable: no such file. Both boxes are typed into, reached in Tab order
# from the file box, which has the focus when no file is given.
open_window unreadable
xdotool type --delay 5 "$(windows_path "$files/gone/setup.exe")"
xdotool key Tab Tab
xdotool type --delay 5 "$good_digest"
xdotool key Return
check_result unreadable could-not-be-read "$unreadable_amber"
if grep -q '^progress' "$log"; then fail "unreadable: progress for a missing file"; else pass "unreadable: no progress"; fi
close_with_esc unreadable

# names: CheckMD5 takes the name in the active code page, UTF-8 here.
open_window names "$(windows_path "$files/$unusual_name")"
if grep -qxF "expected $unusual_digest $(windows_path "$files/$unusual_name.md5")" "$log"; then
  pass "names: expected digest filled from the list beside it"
else
  fail "names: expected digest not filled from the list beside it" "$(grep '^expected' "$log" || true)"
fi
xdotool key Return
check_result names verified "$verified_green"
close_with_esc names

# coalesced: the real library reports each of the 50 chunks of installer.iso;
# the window gets at most one update per interval of 40 ms.
open_window coalesced "$(windows_path "$files/installer.iso")"
xdotool key Return
check_result coalesced verified "$verified_green"
updates=$(grep -c '^progress' "$log" || true)
last_ms=$(grep '^progress' "$log" | tail -1 | cut -d' ' -f3)
if [ "$updates" -ge 1 ] && [ "$updates" -lt 50 ] && [ "$updates" -le $((${last_ms:-0} / 40 + 1)) ]; then
  pass "coalesced: $updates bar updates for 50 progress calls in ${last_ms} ms"
else
  fail "coalesced: $updates bar updates for 50 progress calls in ${last_ms:-?} ms"
fi
close_with_esc coalesced

# cancelled: paced to 50 ms a chunk, the run takes about 2.5 s.
open_window cancelled --library "$(windows_path "$paced")" "$(windows_path "$files/installer.iso")"
click verify
if wait_for "$log" '^progress (2[0-9][0-9]|[3-9][0-9][0-9]) ' 30; then
  if shot_until cancelled-running 5000 bar_shows_logged_progress; then
    pass "cancelled: the bar is part-way, $fill filled, as the window logged"
  else
    fail "cancelled: the bar shows ${fill:-?} filled, not a progress that the window logged"
  fi
  clicked=$(now_ms)
  click cancel
  if wait_for "$log" '^result cancelled$' 1 && wait_for "$log" '^state idle$' 1 &&
     shot_until cancelled-idle $((clicked + 1000 - $(now_ms))) shows_cancelled; then
    pass "cancelled: Cancelled and idle on the screen $((shot_at - clicked)) ms after the click, the bar empty"
  else
    fail "cancelled: not Cancelled and idle on the screen within a second of the click"
  fi
  # The library itself stopped: its worker returned before the end.
  if wait_for "$log" '^finished ' 1 && [ "$(grep '^finished ' "$log" | cut -d' ' -f2)" -lt 1000 ]; then
    pass "cancelled: CheckMD5 returned at $(grep '^finished ' "$log" | cut -d' ' -f2) of 1000"
  else
    fail "cancelled: CheckMD5 did not return within a second of the click"
  fi
else
  fail "cancelled: no progress past 20 %"
fi
close_with_esc cancelled

# close: the close box during a run cancels it and waits for the worker.
open_window close --library "$(windows_path "$paced")" "$(windows_path "$files/installer.iso")"
xdotool key Return
wait_for "$log" '^progress' 30 || true
# Alt+F4 sends the window the same WM_CLOSE as its close box.
xdotool key alt+F4
if wait_for "$log" '^closed$' 5 && ended_within 10 && ! grep -q '^result' "$log" &&
   [ "$(grep '^finished ' "$log" | cut -d' ' -f2)" -lt 1000 ]; then
  pass "close: closing during a run cancels it, waits for CheckMD5 to return, and the program ends"
else
  fail "close: the program did not end after closing during a run"
fi

echo "$passed passed, $failed failed; screenshots in $out"
[ "$failed" -eq 0 ]
