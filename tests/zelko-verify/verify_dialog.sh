#!/usr/bin/env bash
# zelko-verify.exe under wine on a virtual screen of its own (Xvfb), driven
# with xdotool as a person would drive it, and checked from the window's
# state log (ZELKO_VERIFY_LOG) and from screenshots (ImageMagick), through
# virtual_screen.sh.
#   verified     a file with FILE.md5 beside it, Verify by Enter
#   browse       no file given: Alt+B opens the Open dialog, where a typed
#                path and Enter choose the file
#   mismatch     a damaged copy named in an md5sum list of its folder; the
#                file's own digest shown (against md5sum's)
#   reread       200 MiB damaged: after the library's false answer, the
#                kit's own read has its own progress, from the start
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
#   stalled      closed while the library never returns from a progress
#                call (PACED_ZELKO_STALL_AT, as a read from a vanished
#                server): the window goes at once, the program ends in 2 s
#   stale        after a verdict, an edit of the file box and then of the
#                digest box each takes the verdict and the bar away
#   pasted       "MD5 (tool.exe) = ..." typed in the digest box verifies; a
#                SHA-256 digest is refused with its name
#   whole-paste  pastes of several lines with Ctrl+V: a Get-FileHash block,
#                a list whose line for the file counts, two digests refused
#   computed     no digest: the file's own MD5, as md5sum computes it
#   verb         --start, as Explorer's verb passes it: the check starts at
#                once when a list beside the file gives the digest, and
#                waits for one when none does
#   disagree     two lists beside the file that disagree, with --start: both
#                shown, no run until the person picks one
#   folder       a folder named as the file: "is a folder, not a file"
#   quoted       a path in quotes (Explorer's "Copy as path"), typed and on
#                the command line: Tab alone fills the digest from its list
#   long         a path longer than the file box shows its end, the name
#   icon         the program's icon in the title bar (its green seal)
#   no-library   a library that cannot be loaded: the system's reason
# Screenshots are kept in OUTPUT; docs/ has two of them, cropped to the
# window (cancelled-running-window.png and verified-window.png).
# Usage: tests/zelko-verify/verify_dialog.sh WINE-RUNNER ZELKO-VERIFY.EXE PACED-ZELKO.DLL OUTPUT
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 WINE-RUNNER ZELKO-VERIFY.EXE PACED-ZELKO.DLL OUTPUT" >&2; exit 2; }
runner=$(realpath "$1")
program=$(realpath "$2")
paced=$(realpath "$3")
out=$(realpath -m "$4")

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
if browse_to '^Choose the file to verify$' "$files/setup.exe"; then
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
damaged_digest=$(md5sum damaged/setup.exe | cut -d' ' -f1)
if grep -qx "actual $damaged_digest" "$log"; then pass "mismatch: shows the file's MD5, as md5sum gives it"
else fail "mismatch: the file's MD5 shown is $(grep '^actual' "$log" || echo none), md5sum gives $damaged_digest"; fi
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
# The system's words for a missing folder, not md5sum's.
detail=$(grep '^detail ' "$log" | tail -1)
if [[ "$detail" == "detail Expected MD5: $good_digest "?* ]] && [[ "$detail" != *"No such file or directory"* ]]; then
  pass "unreadable: in the system's words: ${detail#detail Expected MD5: $good_digest }"
else
  fail "unreadable: $detail"
fi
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

# reread: the library reaches 1000 and answers false; the bar then follows
# the kit's read of the file, not sitting at 100 %.
mkdir -p damaged-iso
cp --sparse=always installer.iso damaged-iso/installer.iso
printf '\x5a' | dd of=damaged-iso/installer.iso bs=1 seek=$((100 * 1024 * 1024)) conv=notrunc status=none
open_window reread "$(windows_path "$files/damaged-iso/installer.iso")"
xdotool type --delay 5 "$(cut -d' ' -f1 MD5SUMS)"
xdotool key Return
check_result reread does-not-match "$mismatch_red"
rereads=$(grep -c '^rereading ' "$log" || true)
first_reread=$(grep -m1 '^rereading ' "$log" | cut -d' ' -f2 || true)
# How far the read has come when the window first shows it depends on how
# busy the machine is; that it shows the read at all does not.
if [ "$rereads" -ge 1 ]; then
  pass "reread: $rereads updates of the kit's own read after the library's answer, the first at $first_reread"
else
  fail "reread: $rereads updates of the kit's own read after the library's answer (first ${first_reread:-none})"
fi
close_with_esc reread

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

# What the log says after the line it had when mark_log ran.
# Nothing of a run on the screen: the bar empty, the result line blank, the
# title the program's name alone.
shows_nothing() {
  local other
  bar_is_empty "$1" || return 1
  for other in "$verified_green" "$mismatch_red" "$unreadable_amber"; do
    at_most "$(share "$1" result "$other")" 0.001 || return 1
  done
  [ "$(xdotool search --onlyvisible --name 'ZELKO Verify' getwindowname 2> /dev/null | head -1)" = "ZELKO Verify" ]
}
window_shown() { [ -n "$(xdotool search --onlyvisible --name 'ZELKO Verify' 2> /dev/null)" ]; }

# stalled: every progress call of paced-ZELKO.dll hangs, the first one
# included, so the worker is inside CheckMD5 and never comes back.
export PACED_ZELKO_STALL_AT=0
open_window stalled --library "$(windows_path "$paced")" "$(windows_path "$files/installer.iso")"
unset PACED_ZELKO_STALL_AT
xdotool key Return
wait_for "$log" '^state running$' 10 || fail "stalled: the run did not start"
closed_at=$(now_ms)
xdotool key alt+F4
until ! window_shown || [ $(($(now_ms) - closed_at)) -gt 2000 ]; do sleep 0.01; done
hidden_after=$(($(now_ms) - closed_at))
if [ "$hidden_after" -le 500 ]; then pass "stalled: the window is gone $hidden_after ms after Alt+F4"
else fail "stalled: the window still shows $hidden_after ms after Alt+F4"; fi
if ended_within 2; then
  ended_after=$(($(now_ms) - closed_at))
  if [ "$ended_after" -le 2000 ] && grep -q '^abandoned$' "$log" && ! grep -q '^closed$' "$log"; then
    pass "stalled: the program ended $ended_after ms after Alt+F4, without the stalled worker"
  else
    fail "stalled: ended after $ended_after ms; log: $(tail -3 "$log" | tr '\n' '|')"
  fi
else
  fail "stalled: the program had not ended 2 s after Alt+F4"
  kill "$program_pid" 2> /dev/null || true
fi

# stale: a verdict, then an edit of each box in turn.
open_window stale "$(windows_path "$files/setup.exe")"
xdotool key Return
check_result stale verified "$verified_green"
shot_until stale 5000 bar_is_coloured || fail "stale: the bar is not filled"
mark_log
click file
xdotool key End
xdotool type x
if wait_for_new '^cleared$' 5 && shot_until stale-file-edited 2000 shows_nothing; then
  pass "stale: an edit of the file box takes the verdict, the bar and the title's state away"
else
  fail "stale: the verdict stays beside an edited file box"
fi
xdotool key BackSpace Return
check_result stale-again verified "$verified_green"
mark_log
click expected
xdotool key End BackSpace
if wait_for_new '^cleared$' 5 && shot_until stale-digest-edited 2000 shows_nothing; then
  pass "stale: an edit of the digest box takes the verdict away"
else
  fail "stale: the verdict stays beside an edited digest"
fi
point_at result
close_with_esc stale

# pasted: no list names tool.exe; the digest is typed as the tag line that
# md5sum --tag writes, then as sha256sum's line.
cp setup.exe tool.exe
open_window pasted "$(windows_path "$files/tool.exe")"
xdotool type --delay 5 "MD5 (tool.exe) = $good_digest"
xdotool key Return
check_result pasted verified "$verified_green"
mark_log
click expected
xdotool key End shift+Home
xdotool type --delay 5 "$(sha256sum tool.exe)"
xdotool key Return
if wait_for_new '^detail This is a SHA-256 digest; ZELKO verifies MD5 digests' 5 &&
   ! tail -n +$((log_mark + 1)) "$log" | grep -q '^state running$' && shot_until pasted-sha256 2000 shows_nothing; then
  pass "pasted: a SHA-256 digest is refused by its name, and nothing runs"
else
  fail "pasted: a SHA-256 digest was not refused by its name: $(grep '^detail' "$log" | tail -1)"
fi
point_at result
close_with_esc pasted

# whole-paste: text of several lines on the clipboard (xclip, which wine
# reads), pasted into the digest box with Ctrl+V: PowerShell's Get-FileHash
# block, which starts with a blank line; a list in which one line names the
# file; a snippet with two different digests, refused with both shown.
tool_digest=$(md5sum < tool.exe | cut -c1-32)
other_digest=$(md5sum < setup.exe.md5 | cut -c1-32)
# paste TEXT: TEXT on the clipboard, then the box emptied and Ctrl+V. wine takes the X clipboard in a moment after it
# changes, and a paste before that finds it empty until the next change:
# nothing the window logs says when wine is done, so this waits 2 s.
paste() {
  printf '%s' "$1" | xclip -selection clipboard
  sleep 2
  mark_log
  click expected
  xdotool key End shift+Home BackSpace ctrl+v
  wait_for_new '^pasted ' 5
}
open_window whole-paste "$(windows_path "$files/tool.exe")"
printf -v hash_block '\r\nAlgorithm       Hash                                                                   Path\r\n%s\r\n%s\r\n\r\n\r\n' \
  '---------       ----                                                                   ----' \
  "MD5             ${tool_digest^^}                                       $(windows_path "$files/tool.exe")"
if paste "$hash_block" && xdotool key Return && wait_for_new '^result verified$' 30; then
  pass "whole-paste: Get-FileHash's block, blank first line and all, verifies"
else
  fail "whole-paste: Get-FileHash's block" "$(tail -n +$((log_mark + 1)) "$log" | grep '^\(detail\|result\|pasted\)' || true)"
fi
if paste "$(printf '%s  setup.exe\n%s  tool.exe\n%s *notes.txt\n' "$other_digest" "$tool_digest" "$other_digest")" &&
   xdotool key Return && wait_for_new '^result verified$' 30; then
  pass "whole-paste: of a pasted md5sum list, the line for tool.exe gives its digest"
else
  fail "whole-paste: a pasted list" "$(tail -n +$((log_mark + 1)) "$log" | grep '^\(detail\|result\|pasted\)' || true)"
fi
if paste "$(printf 'tool.exe\nMD5: %s\nMD5 (old): %s\n' "$tool_digest" "$other_digest")" &&
   wait_for_new "^detail This text holds more than one MD5 digest \\($tool_digest, $other_digest\\)" 5 &&
   ! tail -n +$((log_mark + 1)) "$log" | grep -q '^state running$'; then
  pass "whole-paste: two different digests are refused, both shown"
else
  fail "whole-paste: two digests" "$(tail -n +$((log_mark + 1)) "$log" | grep '^\(detail\|result\|pasted\)' || true)"
fi
point_at result
close_with_esc whole-paste

# computed: no digest at all; Enter computes the file's own MD5 (against
# md5sum's), shown in the box that can be copied.
open_window computed "$(windows_path "$files/tool.exe")"
xdotool key Return
if wait_for "$log" '^result computed$' 30 && grep -qx "actual $tool_digest" "$log" && wait_for "$log" '^state idle$' 5; then
  pass "computed: with no digest the file's own MD5 is shown, md5sum's"
  shot computed
else
  fail "computed:" "$(grep '^\(result\|actual\|detail\)' "$log" || true)"
fi
close_with_esc computed

# verb: Explorer's verb passes --start. With setup.exe.md5 beside the file
# the check starts with no key pressed; with no list beside tool.exe the
# window waits for a digest (Esc then closes it, as it closes an idle one).
open_window verb --start "$(windows_path "$files/setup.exe")"
check_result verb verified "$verified_green"
close_with_esc verb
open_window verb-unlisted --start "$(windows_path "$files/tool.exe")"
close_with_esc verb-unlisted
if grep -q '^state running$' "$out/verb-unlisted.log"; then
  fail "verb-unlisted: a run started with no digest from a list"
else
  pass "verb-unlisted: with no list beside the file, no run starts by itself"
fi

# disagree: an old and a new list beside the file give it different
# digests. Neither is taken, and even with --start no run begins: the window
# names each list with its digest, and the person picks one from the menu
# under the box, by its number; the check then starts.
mkdir two-lists
cp setup.exe two-lists/
(cd two-lists && md5sum setup.exe > old.md5 && echo "$other_digest  setup.exe" > new.md5)
log="$out/disagree.log"
ZELKO_VERIFY_LOG=$(windows_path "$log") "$runner" "$program" --start "$(windows_path "$files/two-lists/setup.exe")" \
  > /dev/null 2> "$out/disagree.err" &
program_pid=$!
if wait_for "$log" '^disagree ' 60 && wait_for "$log" '^ready$' 30; then
  read -r _ name1 digest1 name2 digest2 <<< "$(grep '^disagree ' "$log")"
  pick=1
  [ "$digest1" = "$good_digest" ] || pick=2
  if [ "$(printf '%s %s\n' "$name1" "$digest1" "$name2" "$digest2" | sort)" = \
       "$(printf '%s %s\n' new.md5 "$other_digest" old.md5 "$good_digest")" ] &&
     ! grep -q '^expected ' "$log" && ! grep -q '^state running$' "$log"; then
    pass "disagree: both lists named with their digests, neither taken, no run started"
  else
    fail "disagree:" "$(grep '^\(disagree\|expected\)' "$log" || true)"
  fi
  # Keys go to the window under the pointer: the menu, under the box.
  rect=()
  while read -r _ name left top width height; do rect[$name]="$left $top $width $height"; done < <(grep '^control ' "$log")
  read -r left top width height <<< "${rect[expected]}"
  xdotool mousemove $((left + 30)) $((top + height + 8))
  xdotool key "$pick"
  if wait_for "$log" "^expected $good_digest .*old.md5\$" 10 && wait_for "$log" '^looked-up$' 10; then
    point_at result
    check_result disagree verified "$verified_green"
  else
    fail "disagree: the digest picked from old.md5 was not taken"
  fi
  close_with_esc disagree
else
  fail "disagree: the lists' disagreement was not shown"
  kill "$program_pid" 2> /dev/null || true
fi

# folder: CheckMD5 would only answer false. Typed into the file box: on the
# command line a folder opens the list window with its one list.
open_window folder
xdotool type --delay 5 "$(windows_path "$files/damaged")"
xdotool key Tab Tab
xdotool type --delay 5 "$good_digest"
xdotool key Return
check_result folder could-not-be-read "$unreadable_amber"
if grep -q '^detail .*damaged.* is a folder, not a file' "$log"; then pass "folder: says it is a folder, not a file"
else fail "folder: $(grep '^detail' "$log" | tail -1)"; fi
close_with_esc folder

# quoted: as Explorer's "Copy as path" gives it, typed; Tab alone reads the
# list beside the file. Then the same on the command line.
open_window quoted
xdotool type --delay 5 "\"$(windows_path "$files/setup.exe")\""
xdotool key Tab
if wait_for "$log" "^expected $good_digest " 10 &&
   grep -qxF "looking-up $(windows_path "$files/setup.exe")" "$log"; then
  pass "quoted: Tab from a quoted path fills the digest from its list"
else
  fail "quoted: Tab from a quoted path did not fill the digest"
fi
close_with_esc quoted
open_window quoted-argument "\"$(windows_path "$files/setup.exe")\""
if grep -q "^expected $good_digest " "$log"; then pass "quoted: a quoted path on the command line finds its list"
else fail "quoted: a quoted path on the command line found no list"; fi
close_with_esc quoted-argument

# long: the file box scrolled to the end of a long path, its name in view.
long_folder="$files/a folder with a rather long name, as downloads get/and one more level below it"
mkdir -p "$long_folder"
cp setup.exe setup.exe.md5 "$long_folder/"
open_window long "$(windows_path "$long_folder/setup.exe")"
read -r _ first_shown length < <(grep '^file-shows ' "$log") || true
shot long
if [ "${first_shown:-0}" -gt 0 ]; then pass "long: the file box shows the path from character $first_shown of $length, to its end"
else fail "long: the file box shows the start of a $length-character path"; fi
close_with_esc long

# icon: the title bar's small icon is the program's (its seal's green), as
# WM_SETICON set it; wine's stand-in for a window without one has none.
seal_green='rgb(18,138,62)'
open_window icon "$(windows_path "$files/setup.exe")"
shot icon
read -r left top _ _ <<< "${rect[window]}"
convert "$out/icon.png" -crop "28x28+$left+$top" +repage -scale 400% "$out/icon-title-bar.png"
icon_green=$(convert "$out/icon.png" -crop "28x28+$left+$top" +repage \
  -alpha off -fuzz 10% -transparent "$seal_green" -alpha extract -negate -format '%[fx:mean]' info:)
if at_least "$icon_green" 0.02; then pass "icon: the title bar shows the program's icon ($icon_green of its corner in the seal's green)"
else fail "icon: no icon of the program's in the title bar ($icon_green)"; fi
close_with_esc icon

# no-library: the message names the library and the system's reason.
log="$out/no-library.log"
missing=$(windows_path "$files/missing/ZELKO.dll")
ZELKO_VERIFY_LOG=$(windows_path "$log") "$runner" "$program" --library "$missing" > /dev/null 2>&1 &
program_pid=$!
if wait_for "$log" '^error ' 60 && grep -qxE "error The ZELKO library could not be loaded: .+ [A-Z][a-z]+.*" "$log" &&
   grep -qF "loaded: $missing" "$log"; then
  pass "no-library: $(grep '^error ' "$log" | cut -c7-)"
else
  fail "no-library: $(cat "$log")"
fi
box=$(find_window '^ZELKO Verify$' 30) || true
status=0
if [ -n "$box" ]; then
  eval "$(xdotool getwindowgeometry --shell "$box")"
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/no-library-window.png"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
  wait "$program_pid" || status=$?
else
  kill "$program_pid" 2> /dev/null || true
  status=none
fi
if [ "$status" = 1 ]; then pass "no-library: the program ends with status 1"
else fail "no-library: status $status"; fi

echo "screenshots in $out"
finish
