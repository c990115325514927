#!/usr/bin/env bash
# zelko-verify.exe's two windows driven as a person drives them for a
# while, every control pressed again after a run, a cancel and an error,
# under wine's heap checking: freed blocks are filled and checked, so a
# window that reads what it has freed shows it (wine's "err:heap" lines, a
# crash, a wrong path or verdict). Paced through paced-ZELKO.dll, so that a
# run lasts long enough to be cancelled or closed.
#   list     a list of 4 files, one damaged: Enter, then the Verify again
#            button, each time the same verdict for the same list; Esc
#            part-way, where the progress line and bar stay where the run
#            came to; Verify again after the cancel; Browse to another
#            list and back; closed during a run
#   dialog   a file with its FILE.md5, opened as Explorer's verb opens it
#            (--start): verified at once, then Enter; Esc part-way, then
#            Enter; a wrong digest typed after the verdict; Browse to
#            another file, verified; closed during a run
# Usage: tests/zelko-verify/journeys.sh ZELKO-VERIFY.EXE PACED-ZELKO.DLL OUTPUT
set -euo pipefail
[ "$#" -eq 3 ] || { echo "usage: $0 ZELKO-VERIFY.EXE PACED-ZELKO.DLL OUTPUT" >&2; exit 2; }
program=$(realpath "$1")
paced=$(realpath "$2")
out=$(realpath -m "$3")
export LC_ALL=C.UTF-8

. "$(dirname "$0")/virtual_screen.sh"

. "$(dirname "$0")/heap_checking.sh"

# closed_during_run CASE: Alt+F4 while the window runs; it closes, and the
# program ends with status 0.
closed_during_run() {
  mark_log
  xdotool key Return
  if wait_for_new '^state running$' 10 && wait_for_new '^progress [1-9]' 10; then
    xdotool key alt+F4
    if wait_for "$log" '^closed$' 10 && ended_within 10; then pass "$1: closed during a run, the program ends"
    else fail "$1: closing during a run did not end the program"; kill "$program_pid" 2> /dev/null || true; fi
  else
    fail "$1: Enter did not start a run"
  fi
}

# browse_marked TITLE PATH: browse_to, with the log marked before and the
# pointer back at rest after.
browse_marked() {
  mark_log
  browse_to "$1" "$2" || return 1
  point_at "$rest_on"
}

# --- list ------------------------------------------------------------------
rest_on=verdict
release="$files/release"
mkdir "$release"
for i in 1 2 3 4; do
  truncate -s $((6 * 1024 * 1024 - 4096)) "$release/disc-$i.iso"
  head -c 4096 /dev/urandom >> "$release/disc-$i.iso"
done
(cd "$release" && md5sum disc-*.iso > MD5SUMS)
printf '\x5a' | dd of="$release/disc-3.iso" bs=1 seek=1000 conv=notrunc status=none
other="$files/other"
mkdir "$other"
head -c 3000 /dev/urandom > "$other/notes.txt"
(cd "$other" && md5sum notes.txt > notes.md5)
list_path=$(windows_path "$release/MD5SUMS")
first_verdict='verdict 1 of 4 files does not match'

# same_run_again: the run started since the mark read the same list and ended
# with the first verdict.
same_run_again() {
  wait_for_new '^totals ' 30 && wait_for_new '^state idle$' 5 &&
    [ "$(tail -n +$((log_mark + 1)) "$log" | grep '^list ')" = "list 4 0 $list_path" ] &&
    [ "$(tail -n +$((log_mark + 1)) "$log" | grep '^verdict ')" = "$first_verdict" ]
}

open_window list --library "$(windows_path "$paced")" "$list_path"
if wait_for "$log" '^totals ' 30 && wait_for "$log" '^state idle$' 5 && grep -qx "$first_verdict" "$log"; then
  pass "list: $first_verdict"
else
  fail "list: the first run" "$(grep '^\(list\|verdict\)' "$log" || true)"
fi
mark_log
xdotool key Return
if same_run_again; then pass "list: Enter verifies the same list again, with the same verdict"
else fail "list: Enter after a run" "$(tail -n +$((log_mark + 1)) "$log" | grep '^\(list\|verdict\)' || true)"; fi
mark_log
click verify
point_at verdict
if same_run_again; then pass "list: the Verify again button, a third time, the same"
else fail "list: Verify again after two runs" "$(tail -n +$((log_mark + 1)) "$log" | grep '^\(list\|verdict\)' || true)"; fi

# Cancelled part-way: the bar and the counts say how far it came.
mark_log
xdotool key Return
if wait_for_new '^progress [1-9]' 10; then
  xdotool key Escape
  if wait_for_new '^verdict Cancelled after [0-3] of 4 files' 5 && wait_for_new '^state idle$' 5; then
    last=$(grep '^progress ' "$log" | tail -1 | cut -d' ' -f2)
    line=$(grep '^progress-line ' "$log" | tail -1 | cut -d' ' -f2-)
    if [ "$last" -lt 1000 ] && [[ "$line" != "4 of 4 files"* ]] && [[ "$line" != *"100 %"* ]]; then
      pass "list: cancelled, the bar at $last of 1000 and the line '$line'"
    else
      fail "list: cancelled, yet the bar is at $last of 1000 and the line says '$line'"
    fi
  else
    fail "list: Esc did not cancel the run" "$(tail -n +$((log_mark + 1)) "$log" | grep '^verdict' || true)"
  fi
else
  fail "list: Enter did not start a fourth run"
fi
mark_log
xdotool key Return
if same_run_again; then pass "list: Verify again after a cancel runs the whole list"
else fail "list: Verify again after a cancel" "$(tail -n +$((log_mark + 1)) "$log" | grep '^\(list\|verdict\)' || true)"; fi

# Browse after runs: another list in the same window, Enter verifies it
# again; then back to the first.
if browse_marked '^Choose the check list to verify$' "$other/notes.md5" &&
   wait_for_new '^verdict The file is OK$' 30 && wait_for_new '^state idle$' 5; then
  mark_log
  xdotool key Return
  if wait_for_new '^verdict The file is OK$' 30 &&
     tail -n +$((log_mark + 1)) "$log" | grep -qxF "list 1 0 $(windows_path "$other/notes.md5")"; then
    pass "list: Browse opens another list, and Enter verifies that one again"
  else
    fail "list: Enter after Browse" "$(tail -n +$((log_mark + 1)) "$log" | grep '^\(list\|verdict\)' || true)"
  fi
else
  fail "list: Browse to another list"
fi
wait_for_new '^state idle$' 5 || true
if browse_marked '^Choose the check list to verify$' "$release/MD5SUMS" && same_run_again; then
  pass "list: Browse back to the first list"
else
  fail "list: Browse back to the first list"
fi
closed_during_run list
heap_clean list

# --- dialog ----------------------------------------------------------------
rest_on=result
truncate -s $((6 * 1024 * 1024 - 4096)) "$files/setup.exe"
head -c 4096 /dev/urandom >> "$files/setup.exe"
(cd "$files" && md5sum setup.exe > setup.exe.md5)
truncate -s $((6 * 1024 * 1024 - 4096)) "$files/tool.exe"
head -c 4096 /dev/urandom >> "$files/tool.exe"
(cd "$files" && md5sum tool.exe > tool.exe.md5)

# result_again CASE WORD: Enter since the mark gave result WORD, idle.
result_again() {
  if wait_for_new "^result $2\$" 30 && wait_for_new '^state idle$' 5; then pass "dialog: $1"
  else fail "dialog: $1" "$(tail -n +$((log_mark + 1)) "$log" | grep '^\(result\|detail\)' || true)"; fi
}

# Opened as Explorer's verb opens it: the check starts by itself.
open_window dialog --library "$(windows_path "$paced")" --start "$(windows_path "$files/setup.exe")"
log_mark=0
result_again "the verb's --start verifies the file with no key pressed" verified
mark_log
xdotool key Return
result_again "Enter verifies it again" verified
mark_log
xdotool key Return
if wait_for_new '^progress [1-9]' 10; then
  xdotool key Escape
  result_again "Esc part-way cancels" cancelled
  mark_log
  xdotool key Return
  result_again "Enter after the cancel verifies the whole file" verified
else
  fail "dialog: Enter did not start a third run"
fi
mark_log
click expected
xdotool key End shift+Home
xdotool type --delay 5 "$(md5sum < "$files/tool.exe" | cut -c1-32)"
xdotool key Return
result_again "a digest typed after the verdict is the one verified" does-not-match
# The digest typed before stays, and is tool.exe's.
if browse_marked '^Choose the file to verify$' "$files/tool.exe" && wait_for_new '^looked-up$' 10; then
  mark_log
  xdotool key Return
  result_again "Browse after runs chooses another file, verified" verified
else
  fail "dialog: Browse after runs"
fi
closed_during_run dialog
heap_clean dialog

finish
