#!/usr/bin/env bash
# zelko-verify.exe's list window while files of its list arrive in the
# folder, under wine on a virtual screen and wine's heap checking (as
# journeys.sh runs it), checked from its state log and from screenshots.
#   arrive   a list of 8 files, 3 present and 5 not, verified through
#            paced-ZELKO.dll: a .part renamed into place during the run and
#            another after it, each verified and counted once, with the
#            absent rows hidden; a damaged arrival, red, that goes again;
#            Verify again, and then a file written in pieces, judged only
#            once complete, and one held open for writing by another
#            program, judged only once let go: all 8 OK, in green
#   folder   a file listed in a subfolder that is made only later
#   again    through paced-ZELKO.dll, Verify again while an arrival is
#            being verified, then closed while the next one is
#   waiting  closed while a file that has arrived is still held open for
#            writing: the window goes and the program ends
# Usage: tests/zelko-verify/arrivals.sh ZELKO-VERIFY.EXE PACED-ZELKO.DLL HOLD_FOR_WRITING.EXE OUTPUT
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 ZELKO-VERIFY.EXE PACED-ZELKO.DLL HOLD_FOR_WRITING.EXE OUTPUT" >&2; exit 2; }
program=$(realpath "$1")
paced=$(realpath "$2")
holder=$(realpath "$3")
out=$(realpath -m "$4")
export LC_ALL=C.UTF-8

. "$(dirname "$0")/virtual_screen.sh"

. "$(dirname "$0")/heap_checking.sh"

# hold FILE: another program creates FILE and holds it open for writing
# until let_go.
holder_pid=
hold() {
  rm -f "$out/hold.in" "$out/holder.out"
  mkfifo "$out/hold.in"
  "$runner" "$holder" "$(windows_path "$1")" < "$out/hold.in" > "$out/holder.out" 2> /dev/null &
  holder_pid=$!
  exec {hold_fd}> "$out/hold.in"
  wait_for "$out/holder.out" '^held' 30
}
let_go() {
  [ -n "$holder_pid" ] || return 0
  exec {hold_fd}>&-
  wait "$holder_pid" || true
  holder_pid=
}

# write_in_pieces SOURCE TARGET: SOURCE written to TARGET in 6 pieces,
# 0.5 s apart, as a slow copy writes it: each pause is longer than the
# window's time between two looks, shorter than the time a file must stay
# the same before it is judged.
write_in_pieces() {
  local size piece i
  size=$(stat -c %s "$1")
  piece=$(((size + 5) / 6))
  for i in $(seq 0 5); do
    dd if="$1" of="$2" bs="$piece" skip="$i" seek="$i" count=1 conv=notrunc status=none
    [ "$i" -eq 5 ] || sleep 0.5
  done
}

# rate LINE: the speed that a progress line gives, in bytes a second.
rate() {
  grep -oE '[0-9.]+ (bytes|KB|MB|GB)/s' <<< "$1" | awk '{ n = $1; u = $2;
    m = u ~ /^KB/ ? 1024 : u ~ /^MB/ ? 1048576 : u ~ /^GB/ ? 1073741824 : 1; printf "%d\n", n * m }'
}

shows_verdict_in() { at_least "$(share "$1" verdict "$colour")" 0.02; }

# closed_and_ended CASE WHILE: Esc closes the window, and the program ends
# within 10 s, whatever the watch was doing (WHILE says what).
closed_and_ended() {
  xdotool key Escape
  if wait_for "$log" '^closed$' 10 && ended_within 10; then
    pass "$1: closed while $2, the program ends"
  else
    fail "$1: closing while $2 did not end the program"
    kill "$program_pid" 2> /dev/null || true
  fi
}

# --- arrive ----------------------------------------------------------------
rest_on=verdict
release="$files/release"
kept="$files_root/kept"
mkdir "$release" "$kept"
# Three files of 24 MiB, 48 paced progress calls each: the run lasts about
# 2.4 s. Five small ones, not there when the list is read.
for i in 1 2 3; do
  truncate -s $((24 * 1024 * 1024 - 4096)) "$release/disc-$i.iso"
  head -c 4096 /dev/urandom >> "$release/disc-$i.iso"
done
for i in 4 5 6 7 8; do head -c 300000 /dev/urandom > "$release/disc-$i.iso"; done
(cd "$release" && md5sum disc-*.iso > MD5SUMS)
mv "$release/disc-4.iso" "$release/disc-4.iso.part"
mv "$release/disc-5.iso" "$release/disc-5.iso.part"
mv "$release/disc-6.iso" "$release/disc-7.iso" "$release/disc-8.iso" "$kept/"
cp "$kept/disc-6.iso" "$kept/disc-6-damaged.iso"
printf '\x5a' | dd of="$kept/disc-6-damaged.iso" bs=1 seek=1000 conv=notrunc status=none
cmp -s "$kept/disc-6.iso" "$kept/disc-6-damaged.iso" &&
  printf '\xa5' | dd of="$kept/disc-6-damaged.iso" bs=1 seek=1000 conv=notrunc status=none

open_window arrive --library "$(windows_path "$paced")" "$(windows_path "$release/MD5SUMS")"
if wait_for "$log" '^watching 5$' 30 && wait_for "$log" '^row missing disc-4.iso$' 30 &&
   ! grep -q '^totals ' "$log"; then
  mv "$release/disc-4.iso.part" "$release/disc-4.iso"
  renamed_during_run=$(grep -c '^totals ' "$log" || true)
  if [ "$renamed_during_run" = 0 ] && wait_for "$log" '^row ok disc-4.iso$' 30 &&
     wait_for "$log" '^verdict The 4 files present are OK; 4 listed files are not in this folder$' 30; then
    when=after
    [ "$(grep -E '^(row ok disc-4.iso|totals .*)$' "$log" | head -1)" != 'row ok disc-4.iso' ] || when=before
    pass "arrive: disc-4.iso renamed into place during the run is verified OK ($when the run's end); 4 present, 4 not in this folder"
  else
    fail "arrive: the rename during the run" "$(grep '^\(row\|verdict\|arrival\)' "$log" || true)"
  fi
  # The run's own counts: every file once, whatever came first, the
  # arrival or the run's end.
  final_totals=$(grep '^totals ' "$log" | tail -1 || true)
  progress_line=$(grep '^progress-line ' "$log" | tail -1 || true)
  if [ "$final_totals" = 'totals files 8 ok 4 mismatch 0 unreadable 0 missing 4 cancelled 0 improper 0' ] &&
     [[ "$progress_line" == 'progress-line 8 of 8 files'* ]] &&
     [ "$(grep -c '^row ok disc-[123].iso$' "$log")" = 3 ]; then
    pass "arrive: the run counts each file once: '$final_totals', '$progress_line'"
  else
    fail "arrive: the run's counts" "$(grep '^\(totals\|progress-line\)' "$log")"
  fi
else
  fail "arrive: the run did not start with disc-4.iso not in the folder" "$(grep '^\(watching\|row\|totals\)' "$log" || true)"
fi

# After the run, with the absent rows hidden: the arrival gains a row.
wait_for "$log" '^state idle$' 30 || true
mark_log
xdotool key alt+s
if wait_for_new '^absent hidden rows 4$' 5; then
  mark_log
  run_line=$(grep '^progress-line ' "$log" | tail -1 || true)
  mv "$release/disc-5.iso.part" "$release/disc-5.iso"
  if wait_for_new '^row ok disc-5.iso$' 30 && wait_for_new '^rows 5$' 5 &&
     wait_for_new '^verdict The 5 files present are OK; 3 listed files are not in this folder$' 5; then
    pass "arrive: disc-5.iso renamed into place after the run: OK, its row shown among the present"
  else
    fail "arrive: the rename after the run" "$(tail -n +$((log_mark + 1)) "$log")"
  fi
  # The progress line counts its bytes, over the run's own time, not the
  # time since the run began.
  line=$(tail -n +$((log_mark + 1)) "$log" | grep '^progress-line ' | tail -1 || true)
  if [[ "$line" == 'progress-line 8 of 8 files'* ]] && [ "$(rate "$line")" -ge "$(rate "$run_line")" ] &&
     [ "$(grep -oE '[0-9.]+ [KMG]?B of' <<< "$line")" != "$(grep -oE '[0-9.]+ [KMG]?B of' <<< "$run_line")" ]; then
    pass "arrive: after the arrival the progress line is '${line#progress-line }'"
  else
    fail "arrive: after the arrival the progress line is '${line#progress-line }', at the run's end '${run_line#progress-line }'"
  fi
  mark_log
  xdotool key alt+s
  wait_for_new '^absent shown rows 8$' 5 || fail "arrive: Alt+S did not show the absent rows again"
else
  fail "arrive: Alt+S did not hide the absent rows" "$(grep '^absent' "$log" || true)"
fi

# A damaged arrival is red, and goes back to "Not in this folder" when it goes.
mark_log
cp "$kept/disc-6-damaged.iso" "$release/disc-6.iso"
colour=$mismatch_red
if wait_for_new '^row does-not-match disc-6.iso$' 30 &&
   wait_for_new '^verdict 1 of 8 files does not match, 2 are not in this folder$' 5 &&
   shot_until arrive-damaged 5000 shows_verdict_in; then
  pass "arrive: a damaged arrival does not match, and the verdict is red"
else
  fail "arrive: the damaged arrival" "$(tail -n +$((log_mark + 1)) "$log")"
fi
mark_log
rm "$release/disc-6.iso"
if wait_for_new '^row missing disc-6.iso$' 30 &&
   wait_for_new '^verdict The 5 files present are OK; 3 listed files are not in this folder$' 5; then
  pass "arrive: the damaged file gone again is not in this folder"
else
  fail "arrive: the damaged file gone again" "$(tail -n +$((log_mark + 1)) "$log")"
fi

# Verify again: a new run and a new watch of the three still absent.
mark_log
xdotool key Return
if wait_for_new '^watching 3$' 30 && wait_for_new '^totals ' 30 && wait_for_new '^state idle$' 5; then
  pass "arrive: Verify again watches the 3 files still absent"
else
  fail "arrive: Verify again" "$(tail -n +$((log_mark + 1)) "$log" | grep '^\(watching\|totals\|verdict\)' || true)"
fi

# The intact file renamed into place during the new run.
mark_log
cp "$kept/disc-6.iso" "$release/disc-6.iso.part"
mv "$release/disc-6.iso.part" "$release/disc-6.iso"
if wait_for_new '^row ok disc-6.iso$' 30; then pass "arrive: disc-6.iso, intact, arrives OK"
else fail "arrive: disc-6.iso intact" "$(tail -n +$((log_mark + 1)) "$log")"; fi

# Written in pieces: judged once, when complete.
mark_log
write_in_pieces "$kept/disc-8.iso" "$release/disc-8.iso"
if wait_for_new '^row [a-z-]+ disc-8\.iso($|[[:space:]])' 30 &&
   [ "$(tail -n +$((log_mark + 1)) "$log" | grep -E '^row [a-z-]+ disc-8\.iso($|[[:space:]])' | head -1)" = 'row ok disc-8.iso' ] &&
   tail -n +$((log_mark + 1)) "$log" | grep -q '^arrival settling disc-8.iso$'; then
  pass "arrive: disc-8.iso written in 6 pieces is judged once, OK, when complete"
else
  fail "arrive: disc-8.iso written in pieces" "$(tail -n +$((log_mark + 1)) "$log")"
fi

# Held open for writing by another program: steady, yet not judged until
# let go.
mark_log
if hold "$release/disc-7.iso"; then
  write_in_pieces "$kept/disc-7.iso" "$release/disc-7.iso"
  if wait_for_new '^arrival held disc-7.iso$' 30 &&
     ! tail -n +$((log_mark + 1)) "$log" | grep -qE '^(row [a-z-]+|arrival verifying) disc-7\.iso($|[[:space:]])'; then
    shot arrive-held
    pass "arrive: disc-7.iso complete but held open for writing is not judged"
  else
    fail "arrive: disc-7.iso held for writing" "$(tail -n +$((log_mark + 1)) "$log")"
  fi
  let_go
  colour=$verified_green
  if wait_for_new '^row ok disc-7.iso$' 30 && wait_for_new '^verdict All 8 files are OK$' 5 &&
     shot_until arrive 5000 shows_verdict_in; then
    pass "arrive: let go, disc-7.iso is OK, and all 8 files are OK, in green"
  else
    fail "arrive: disc-7.iso let go" "$(tail -n +$((log_mark + 1)) "$log")"
  fi
else
  fail "arrive: the holder did not create disc-7.iso"
fi
if ! grep -qE '^row (does-not-match|could-not-be-read) disc-[4578]\.iso($|[[:space:]])' "$log"; then
  pass "arrive: no arrival judged before it was complete"
else
  fail "arrive: an arrival judged before it was complete" "$(grep '^row ' "$log")"
fi
xdotool key Escape
if wait_for "$log" '^closed$' 10 && ended_within 10; then pass "arrive: Esc closes the window, the program ends"
else fail "arrive: Esc did not close the window"; kill "$program_pid" 2> /dev/null || true; fi
heap_clean arrive

# --- folder: the listed file's folder is made after the list is read -------
later="$files/later"
mkdir "$later"
head -c 3000 /dev/urandom > "$files_root/guide.pdf"
(cd "$files_root" && md5sum guide.pdf | sed 's|  guide.pdf|  docs/guide.pdf|' > "$later/MD5SUMS")
open_window folder "$(windows_path "$later/MD5SUMS")"
if wait_for "$log" '^watching 1$' 30 && wait_for "$log" '^state idle$' 30 &&
   grep -qx 'verdict The file listed is not in this folder' "$log"; then
  mkdir "$later/docs"
  cp "$files_root/guide.pdf" "$later/docs/guide.pdf.part"
  mv "$later/docs/guide.pdf.part" "$later/docs/guide.pdf"
  if wait_for "$log" '^row ok docs/guide.pdf$' 30 && wait_for "$log" '^verdict The file is OK$' 5; then
    pass "folder: docs/guide.pdf, in a folder made after the list was read, is OK"
  else
    fail "folder: the file in a new folder" "$(grep '^\(arrival\|row\|verdict\)' "$log" || true)"
  fi
else
  fail "folder: the list with its folder not yet made" "$(grep '^\(watching\|verdict\)' "$log" || true)"
fi
xdotool key Escape
if ! { wait_for "$log" '^closed$' 10 && ended_within 10; }; then
  fail "folder: Esc did not close the window"
  kill "$program_pid" 2> /dev/null || true
fi
heap_clean folder

# --- again: a new run, and a close, while an arrival is verified -----------
again="$files/again"
mkdir "$again"
for name in a.iso b.iso; do
  truncate -s $((24 * 1024 * 1024 - 4096)) "$files_root/$name"
  head -c 4096 /dev/urandom >> "$files_root/$name"
done
(cd "$files_root" && md5sum a.iso b.iso > "$again/MD5SUMS")
open_window again --library "$(windows_path "$paced")" "$(windows_path "$again/MD5SUMS")"
if wait_for "$log" '^watching 2$' 30 && wait_for "$log" '^state idle$' 30; then
  mv "$files_root/a.iso" "$again/a.iso"
  if wait_for "$log" '^arrival verifying a.iso$' 30; then
    mark_log
    xdotool key Return
    if wait_for_new '^watching 1$' 30 && wait_for_new '^row ok a.iso$' 30 &&
       wait_for_new '^verdict The file present is OK; 1 listed file is not in this folder$' 30; then
      pass "again: Verify again while a.iso was verified as it arrived: the new run finds it OK"
    else
      fail "again: Verify again during an arrival's check" "$(tail -n +$((log_mark + 1)) "$log")"
    fi
  else
    fail "again: a.iso moved into place was not verified" "$(grep '^\(arrival\|row\)' "$log" || true)"
  fi
  mv "$files_root/b.iso" "$again/b.iso"
  if wait_for "$log" '^arrival verifying b.iso$' 30; then
    closed_and_ended again "b.iso was verified as it arrived"
  else
    fail "again: b.iso moved into place was not verified" "$(grep '^\(arrival\|row\)' "$log" || true)"
    kill "$program_pid" 2> /dev/null || true
  fi
else
  fail "again: the list with its files not in the folder" "$(grep '^\(watching\|verdict\)' "$log" || true)"
  kill "$program_pid" 2> /dev/null || true
fi
heap_clean again

# --- waiting: closed while an arrival is held ------------------------------
waiting="$files/waiting"
mkdir "$waiting"
head -c 3000 /dev/urandom > "$waiting/setup.exe"
(cd "$waiting" && md5sum setup.exe > setup.md5 && rm setup.exe)
open_window waiting "$(windows_path "$waiting/setup.md5")"
if wait_for "$log" '^watching 1$' 30 && wait_for "$log" '^state idle$' 30 && hold "$waiting/setup.exe" &&
   wait_for "$log" '^arrival held setup.exe$' 30; then
  closed_and_ended waiting "setup.exe is held"
else
  fail "waiting: setup.exe held was not seen as held" "$(grep '^\(watching\|arrival\|row\)' "$log" || true)"
fi
let_go
heap_clean waiting

finish
