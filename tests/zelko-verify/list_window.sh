#!/usr/bin/env bash
# zelko-verify.exe's list window under wine on a virtual screen of its own,
# driven with xdotool and checked from its state log and from screenshots
# (virtual_screen.sh).
#   many       a list of 300 files in both forms and with improperly
#              formatted lines, 3 damaged, 4 missing, one a folder, one held
#              open for writing, one behind a path of more than 260
#              characters: every row's result against md5sum -c on the same
#              list, the counts, the verdict in words and in red, the bad
#              rows first on the screen, the first in view; Ctrl+C and the
#              context menu copy a row's name, result and expected digest;
#              the Name header sorts by name, twice the other way
#   bom        a folder whose one list starts with a byte-order mark and has
#              CRLF lines: zelko-verify FOLDER opens it, all OK, in green;
#              the program's icon in the title bar; Browse opens another list
#   partial    one file downloaded of the six that MD5SUMS names: the file
#              present is OK, green, first; the others not in this folder,
#              hidden and shown again with Alt+S
#   choice     which window a path opens: a list known by its content, a
#              text file that is no list, FILE.md5 holding a digest alone,
#              a folder with two lists, offered in the Open dialog
#   cancelled  16 files of 24 MiB through paced-ZELKO.dll, cancelled part-way:
#              idle and "Cancelled after ..." within a second, every running
#              call returned at its next progress call, the rest cancelled
#   browse     a list chosen in the single-file dialog's Open box opens the
#              list window
#   close      through a library whose calls never return: closed during the
#              run, the window goes at once and the program ends within 2 s
#   dpi        at 144 DPI, the window laid out from its font: the controls
#              and the rows half as large again
# Screenshots are kept in OUTPUT; docs/zelko-verify-list.png is
# many-window.png.
# Usage: tests/zelko-verify/list_window.sh WINE-RUNNER ZELKO-VERIFY.EXE PACED-ZELKO.DLL HOLD_FOR_WRITING.EXE OUTPUT
set -euo pipefail
[ "$#" -eq 5 ] ||
  { echo "usage: $0 WINE-RUNNER ZELKO-VERIFY.EXE PACED-ZELKO.DLL HOLD_FOR_WRITING.EXE OUTPUT" >&2; exit 2; }
runner=$(realpath "$1")
program=$(realpath "$2")
paced=$(realpath "$3")
holder=$(realpath "$4")
out=$(realpath -m "$5")
rest_on=verdict
export LC_ALL=C.UTF-8

. "$(dirname "$0")/virtual_screen.sh"

# read_rects: the controls' rectangles as the log has them now (the first
# row's is logged once the list is read).
read_rects() {
  rect=()
  while read -r _ name left top width height; do
    rect[$name]="$left $top $width $height"
  done < <(grep '^control ' "$log")
}

# row_share PICTURE ROW COLOUR: the share of a row's pixels in COLOUR.
row_share() {
  local left top width height
  read -r left top width height <<< "${rect[row]}"
  convert "$out/$1.png" -crop "${width}x${height}+${left}+$((top + $2 * height))" +repage \
    -alpha off -fuzz 8% -transparent "$3" -alpha extract -negate -format '%[fx:mean]' info:
}

# The log's rows as "STATUS NAME" lines, sorted.
logged_rows() { grep '^row ' "$log" | cut -d' ' -f2- | cut -f1 | sort; }

# The program's window by its title, once visible.
window_titled() { xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1; }

close_with_esc() {
  xdotool key Escape
  if wait_for "$log" '^closed$' 10 && ended_within 10; then pass "$1: Esc closes the idle window"
  else fail "$1: Esc did not close the window"; fi
}

# --- many: 300 files -------------------------------------------------------
release="$files/release"
mkdir -p "$release/docs"
deep="$release/$(printf 'a%.0s' {1..60})/$(printf 'b%.0s' {1..60})/$(printf 'c%.0s' {1..60})/$(printf 'd%.0s' {1..60})"
mkdir -p "$deep"
head -c 5000 /dev/urandom > "$deep/deep.bin"
names=("${deep#"$release/"}/deep.bin")
for i in $(seq -w 1 293); do
  name="part-$i.bin"
  [ $((10#$i % 10)) -ne 0 ] || name="docs/part-$i.bin"
  head -c $((RANDOM % 40000 + 1)) /dev/urandom > "$release/$name"
  names+=("$name")
done
for name in 'Übersicht 2024.pdf' 'held.iso' 'old-build.bin' 'gone 1.zip' 'gone-2.zip' 'gone-3.zip'; do
  head -c $((RANDOM % 40000 + 1)) /dev/urandom > "$release/$name"
  names+=("$name")
done
(
  cd "$release"
  # md5sum's own form for most, the BSD tag form for every 7th, and two
  # lines that are no entry.
  for i in "${!names[@]}"; do
    if [ $((i % 7)) -eq 3 ]; then md5sum --tag "${names[$i]}"; else md5sum "${names[$i]}"; fi
    [ "$i" -ne 100 ] || echo 'this line is no checksum line'
    [ "$i" -ne 200 ] || echo 'd41d8cd98f00b204e9800998ecf8427e'
  done > MD5SUMS
  # Each first byte replaced by its complement, which always differs.
  for damaged in part-017.bin docs/part-150.bin 'Übersicht 2024.pdf'; do
    first=$(od -An -tu1 -N1 "$damaged" | tr -d ' ')
    printf "\\x$(printf '%02x' $((255 - first)))" | dd of="$damaged" bs=1 seek=0 conv=notrunc status=none
  done
  rm 'gone 1.zip' gone-2.zip gone-3.zip docs/part-040.bin
  rm old-build.bin
  mkdir old-build.bin
)
# The independent answer: md5sum -c on the same list, in its folder. Held
# open for writing, held.iso reads on Linux but not on Windows.
declare -A want
while IFS= read -r line; do
  name=${line%: *} result=${line##*: }
  case "$result" in
    OK) want[$name]=ok ;;
    FAILED) want[$name]=does-not-match ;;
    'FAILED open or read') want[$name]=missing ;;
  esac
done < <(cd "$release" && md5sum -c MD5SUMS 2> /dev/null || true)
want[old-build.bin]=could-not-be-read
want[held.iso]=could-not-be-read
want_rows=$(for name in "${!want[@]}"; do echo "${want[$name]} $name"; done | sort)
md5sum_improper=$( (cd "$release" && md5sum -c MD5SUMS 2>&1 > /dev/null || true) |
  sed -n 's/.*WARNING: \([0-9]*\) lines\? \(is\|are\) improperly.*/\1/p')

# The holder keeps held.iso open until its standard input ends.
rm -f "$out/hold.in"
mkfifo "$out/hold.in"
"$runner" "$holder" "$(windows_path "$release/held.iso")" < "$out/hold.in" > "$out/holder.out" &
holder_pid=$!
exec {hold_fd}> "$out/hold.in"
wait_for "$out/holder.out" '^held' 30 || fail "many: the holder did not open held.iso"

open_window many "$(windows_path "$release/MD5SUMS")"
if wait_for "$log" '^totals ' 60 && wait_for "$log" '^state idle$' 5; then
  read_rects
  if [ "$(logged_rows)" = "$want_rows" ]; then
    pass "many: all ${#want[@]} rows as md5sum -c has them (held.iso and the folder aside)"
  else
    fail "many: rows differ from md5sum -c's:" "$(diff <(echo "$want_rows") <(logged_rows) | head -20)"
  fi
  totals=$(grep '^totals ' "$log")
  expected_totals="totals files 300 ok 291 mismatch 3 unreadable 2 missing 4 cancelled 0 improper $md5sum_improper"
  if [ "$totals" = "$expected_totals" ] && [ "$md5sum_improper" = 2 ]; then
    pass "many: $totals"
  else
    fail "many: '$totals', not '$expected_totals'"
  fi
  verdict=$(grep '^verdict ' "$log" | tail -1)
  if [ "$verdict" = "verdict 3 of 300 files do not match, 2 could not be read, 4 are not in this folder" ]; then
    pass "many: $verdict"
  else
    fail "many: $verdict"
  fi
  if grep -qx 'row could-not-be-read old-build.bin.It is a folder, not a file.' "$log" &&
     grep -qi '^row could-not-be-read held.iso.*\(shar\|used by another\)' "$log"; then
    pass "many: the folder and the held file, each with its reason"
  else
    fail "many: reasons" "$(grep '^row could-not-be-read' "$log")"
  fi
  # On the screen: the verdict in red; the rows sorted, the 3 that do not
  # match first (red), then the 2 unreadable (amber), then OK (green); the
  # 4 not in the folder come last.
  shows_sorted_rows() {
    local row
    at_least "$(share "$1" verdict "$mismatch_red")" 0.02 || return 1
    for row in 0 1 2; do at_least "$(row_share "$1" "$row" "$mismatch_red")" 0.003 || return 1; done
    for row in 3 4; do at_least "$(row_share "$1" "$row" "$unreadable_amber")" 0.003 || return 1; done
    for row in 5 6; do
      at_least "$(row_share "$1" "$row" "$verified_green")" 0.0003 || return 1
      at_most "$(row_share "$1" "$row" "$mismatch_red")" 0 || return 1
    done
  }
  if grep -qx 'shows-row 0' "$log"; then pass "many: at the end the first failure is in view"
  else fail "many: the first failure was not scrolled into view"; fi
  if shot_until many 5000 shows_sorted_rows; then
    pass "many: on the screen the verdict is red and the rows go mismatch, unreadable, OK"
  else
    fail "many: the screenshot shows otherwise"
  fi
  # Keyboard: Home takes the first row, Ctrl+C copies it; Shift+F10 opens
  # the row's menu, whose C copies it again.
  xdotool key Home ctrl+c
  first=$(grep '^row does-not-match ' "$log" | head -1 | cut -d' ' -f3-)
  first_digest=$(grep -F -- "$first" "$release/MD5SUMS" | grep -oE '[0-9a-f]{32}' | head -1)
  if wait_for "$log" "^copied .*: Does not match \(expected MD5 [0-9a-f]{32}\)$" 5 &&
     grep '^copied ' "$log" | head -1 | grep -qxF "copied $first: Does not match (expected MD5 $first_digest)"; then
    pass "many: Ctrl+C copies '$(grep '^copied ' "$log" | head -1 | cut -d' ' -f2-)'"
  else
    fail "many: Ctrl+C did not copy the first row" "$(grep '^copied ' "$log" || true)"
  fi
  xdotool key shift+F10
  sleep 0.3
  xdotool key c
  if wait_for "$log" '^copied ' 5 && [ "$(grep -c '^copied ' "$log")" -eq 2 ]; then
    pass "many: the row's context menu copies it"
  else
    fail "many: the context menu did not copy the row"
  fi
  # The Name header sorts by name, a second click the other way, with the
  # arrow on the header.
  read -r left top _ _ <<< "${rect[files]}"
  xdotool mousemove $((left + 40)) $((top + 10)) click 1
  if wait_for "$log" '^sorted name ascending first a+/' 5; then
    sleep 0.6 # past the double-click time, or the two clicks are one double click
    xdotool click 1
    if wait_for "$log" '^sorted name descending first Übersicht 2024.pdf$' 5 && shot many-by-name; then
      pass "many: the Name header sorts by name, and a second click reverses"
    else
      fail "many: a second click on Name" "$(grep '^sorted' "$log" || true)"
    fi
  else
    fail "many: a click on the Name header did not sort by name" "$(grep '^sorted' "$log" || true)"
  fi
  point_at verdict
else
  fail "many: the run did not finish"
fi
close_with_esc many
exec {hold_fd}>&-
wait "$holder_pid" || true

# --- bom: the one list of a folder, with a byte-order mark and CRLF --------
bom="$files/bom"
mkdir "$bom"
for name in a.bin b.bin 'c d.bin'; do head -c 3000 /dev/urandom > "$bom/$name"; done
(cd "$bom" && { printf '\xef\xbb\xbf'; md5sum a.bin; md5sum --tag b.bin 'c d.bin'; } | sed 's/$/\r/' > checksums.md5)
open_window bom "$(windows_path "$bom")"
shows_green_verdict() { at_least "$(share "$1" verdict "$verified_green")" 0.02; }
if wait_for "$log" '^totals ' 30 &&
   [ "$(grep '^totals ' "$log")" = "totals files 3 ok 3 mismatch 0 unreadable 0 missing 0 cancelled 0 improper 0" ] &&
   grep -qx 'verdict All 3 files are OK' "$log" && grep -q "^list 3 0 .*checksums.md5$" "$log" &&
   read_rects && shot_until bom 5000 shows_green_verdict; then
  pass "bom: the folder opens its list; all 3 files are OK, in green"
  # The title bar's small icon is the program's (its seal's green).
  read -r left top _ _ <<< "${rect[window]}"
  icon_green=$(convert "$out/bom.png" -crop "28x28+$left+$top" +repage \
    -alpha off -fuzz 10% -transparent 'rgb(18,138,62)' -alpha extract -negate -format '%[fx:mean]' info:)
  if at_least "$icon_green" 0.02; then pass "bom: the program's icon in the title bar"
  else fail "bom: no icon of the program's in the title bar ($icon_green)"; fi
else
  fail "bom:" "$(grep '^\(list\|totals\|verdict\)' "$log" || true)"
fi
# Browse in the list window: another list opens in the same window.
if browse_to '^Choose the check list to verify$' "$release/MD5SUMS"; then
  # held.iso is no longer held, so only the folder could not be read.
  if wait_for "$log" '^verdict 3 of 300 files do not match, 1 could not be read, 4 are not in this folder$' 30; then
    pass "bom: Browse opens another list in the window"
  else fail "bom: the list chosen with Browse was not verified"; fi
else
  fail "bom: Alt+B did not open the Open dialog"
fi
point_at verdict
close_with_esc bom

# --- partial: one download of the six files its list names ----------------
partial="$files/partial"
mkdir "$partial"
for i in 1 2 3 4 5 6; do head -c 2000 /dev/urandom > "$partial/disc-$i.iso"; done
(cd "$partial" && md5sum disc-*.iso > MD5SUMS && rm disc-1.iso disc-2.iso disc-4.iso disc-5.iso disc-6.iso)
open_window partial "$(windows_path "$partial/MD5SUMS")"
if wait_for "$log" '^totals ' 30 &&
   grep -qx 'verdict The file present is OK; 5 listed files are not in this folder' "$log" &&
   read_rects && shot_until partial 5000 shows_green_verdict &&
   at_least "$(row_share partial 0 "$verified_green")" 0.0003; then
  pass "partial: the file present is OK, in green and first; 5 listed files are not in this folder"
else
  fail "partial:" "$(grep '^\(verdict\|totals\)' "$log" || true)"
fi
xdotool key alt+s
if wait_for "$log" '^absent hidden rows 1$' 5; then
  xdotool key alt+s
  if wait_for "$log" '^absent shown rows 6$' 5; then pass "partial: Alt+S hides the files not in the folder, and shows them again"
  else fail "partial: Alt+S again did not show the absent files"; fi
else
  fail "partial: Alt+S did not hide the absent files" "$(grep '^absent' "$log" || true)"
fi
close_with_esc partial

# --- choice: which window a path opens ------------------------------------
choice="$files/choice"
mkdir "$choice"
head -c 2000 /dev/urandom > "$choice/setup.exe"
(cd "$choice" && md5sum setup.exe > release.txt && md5sum setup.exe | cut -c1-32 > setup.exe.md5)
echo 'Release notes: nothing here is a checksum line.' > "$choice/notes.txt"
digest=$(cut -c1-32 "$choice/setup.exe.md5")
open_window choice-content "$(windows_path "$choice/release.txt")"
if wait_for "$log" '^verdict The file is OK$' 30; then pass "choice: release.txt, a list by its content, opens the list window"
else fail "choice: release.txt did not open as a list"; fi
close_with_esc choice-content
rest_on=result
open_window choice-text "$(windows_path "$choice/notes.txt")"
if grep -q '^control expected ' "$log" && ! grep -q '^list ' "$log"; then pass "choice: notes.txt opens the single-file dialog"
else fail "choice: notes.txt did not open the single-file dialog"; fi
close_with_esc choice-text
open_window choice-digest "$(windows_path "$choice/setup.exe.md5")"
if grep -q "^expected $digest " "$log"; then pass "choice: setup.exe.md5 with a digest alone opens setup.exe with that digest"
else fail "choice: setup.exe.md5 with a digest alone" "$(grep '^expected' "$log" || true)"; fi
close_with_esc choice-digest
rest_on=verdict
cp "$choice/setup.exe.md5" "$choice/other.md5"
log="$out/choice-folder.log"
ZELKO_VERIFY_LOG=$(windows_path "$log") "$runner" "$program" "$(windows_path "$choice")" > /dev/null 2>&1 &
program_pid=$!
chooser=
if wait_for "$log" '^choosing ' 30 && chooser=$(find_window '^Choose the check list to verify$' 30); then
  # The Open dialog is in the folder: the name alone picks the list.
  eval "$(xdotool getwindowgeometry --shell "$chooser")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdotool type --delay 5 setup.exe.md5
  xdotool key Return
  if wait_for "$log" "^expected $digest " 30 && wait_for "$log" '^ready$' 30; then
    pass "choice: a folder with two lists offers them in the Open dialog; the one picked opens"
    rect=()
    while read -r _ name left top width height; do rect[$name]="$left $top $width $height"; done < <(grep '^control ' "$log")
    rest_on=result
    point_at result
    close_with_esc choice-folder
    rest_on=verdict
  else
    fail "choice: the list picked from the folder's did not open"
    kill "$program_pid" 2> /dev/null || true
  fi
else
  fail "choice: a folder with two lists did not offer them"
  kill "$program_pid" 2> /dev/null || true
fi

# --- browse: a list chosen in the single-file dialog opens the list window
rest_on=result
open_window browse
if browse_to '^Choose the file to verify$' "$bom/checksums.md5"; then
  if wait_for "$log" '^verdict All 3 files are OK$' 30; then
    pass "browse: checksums.md5 chosen in the dialog's Open box is verified in the list window"
    read_rects # the list window's controls, logged after the dialog's
    rest_on=verdict
  else
    fail "browse: the list chosen in the dialog did not open the list window"
  fi
else
  fail "browse: Alt+B did not open the Open dialog"
fi
point_at "$rest_on"
close_with_esc browse
rest_on=verdict

# --- cancelled: paced to 50 ms a progress call -----------------------------
# 16 files of 24 MiB, 48 progress calls each: 2.4 s a file, 8 at once. It
# is cancelled once the second 8 have begun, far from their end.
big="$files/big"
mkdir "$big"
for i in $(seq -w 1 16); do
  truncate -s $((24 * 1024 * 1024 - 4096)) "$big/disc-$i.iso"
  head -c 4096 /dev/urandom >> "$big/disc-$i.iso"
done
(cd "$big" && md5sum disc-*.iso > MD5SUMS)
open_window cancelled --library "$(windows_path "$paced")" "$(windows_path "$big/MD5SUMS")"
if wait_for "$log" '^progress (5[5-9][0-9]|[6-9][0-9][0-9]) ' 60; then
  read_rects
  shot_until cancelled-running 5000 bar_shows_logged_progress &&
    pass "cancelled: the bar is part-way, $fill filled, as the window logged" ||
    fail "cancelled: the bar shows ${fill:-?} filled, not a progress that the window logged"
  clicked=$(now_ms)
  click cancel
  if wait_for "$log" '^verdict Cancelled after [0-9]+ of 16 files' 1 && wait_for "$log" '^state idle$' 1; then
    pass "cancelled: idle and '$(grep '^verdict' "$log" | cut -d' ' -f2-)' $(($(now_ms) - clicked)) ms after the click"
  else
    fail "cancelled: not idle within a second of the click"
  fi
  # Every running call stopped at its next progress call (50 ms apart), not
  # at the end of its file: the run's thread ended.
  until grep -q '^finished$' "$log" || [ "$(now_ms)" -gt $((clicked + 400)) ]; do sleep 0.02; done
  if grep -q '^finished$' "$log"; then pass "cancelled: every call returned within 400 ms of the click"
  else fail "cancelled: the library's calls did not return within 400 ms of the click"; fi
  read -r _ _ files_count _ ok _ mismatch _ unreadable _ missing _ cancelled _ <<< "$(grep '^totals ' "$log")"
  if [ "$files_count" = 16 ] && [ "$ok" -gt 0 ] && [ "$cancelled" -gt 0 ] &&
     [ $((ok + mismatch + unreadable + missing + cancelled)) -eq 16 ] &&
     [ "$(grep -c '^row ' "$log")" -eq 16 ]; then
    pass "cancelled: $ok OK and $cancelled cancelled of 16, a row line for each"
  else
    fail "cancelled: $(grep '^totals ' "$log")"
  fi
else
  fail "cancelled: no progress past 55 %"
fi
close_with_esc cancelled

# --- close: the library's calls never return ------------------------------
export PACED_ZELKO_STALL_AT=0
open_window close --library "$(windows_path "$paced")" "$(windows_path "$bom")"
unset PACED_ZELKO_STALL_AT
if wait_for "$log" '^list ' 30; then
  sleep 0.3 # the workers are inside their calls
  title=$(xdotool getwindowname "$(window_titled 'ZELKO Verify$')" 2> /dev/null || true)
  closed=$(now_ms)
  xdotool key alt+F4
  gone=
  while [ $(($(now_ms) - closed)) -lt 2000 ]; do
    [ -n "$(window_titled 'ZELKO Verify$')" ] || { gone=$(($(now_ms) - closed)); break; }
    sleep 0.02
  done
  if [ -n "$gone" ] && ended_within 2 && grep -q '^hidden$' "$log" && grep -q '^abandoned$' "$log"; then
    pass "close: '$title' gone ${gone} ms after Alt+F4, the program ended $(($(now_ms) - closed)) ms after it"
  else
    fail "close: window gone after ${gone:-?} ms, program still running or not ended as logged"
    kill "$program_pid" 2> /dev/null || true
  fi
else
  fail "close: the list was not read"
fi

# --- dpi: at 144 dots per inch every control is half as large again -----
read -r _ _ _ _ _ verdict_height_96 <<< "$(grep '^control verdict ' "$out/bom.log")"
read -r _ _ _ _ _ row_height_96 <<< "$(grep '^control row ' "$out/bom.log")"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f > /dev/null 2>&1
wineserver -k 2> /dev/null || true
wineserver -w
open_window dpi "$(windows_path "$bom")"
if wait_for "$log" '^totals ' 30 && read_rects; then
  read -r _ _ _ verdict_height <<< "${rect[verdict]}"
  read -r _ _ _ row_height <<< "${rect[row]}"
  if awk -v a="$verdict_height" -v b="$verdict_height_96" -v c="$row_height" -v d="$row_height_96" \
       'BEGIN { exit !(a / b >= 1.35 && a / b <= 1.65 && c / d >= 1.3) }' &&
     shot_until dpi 5000 shows_green_verdict; then
    pass "dpi: at 144 DPI the verdict is $verdict_height px high (${verdict_height_96} at 96), a row $row_height (${row_height_96})"
  else
    fail "dpi: at 144 DPI the verdict is $verdict_height px high (${verdict_height_96} at 96), a row $row_height (${row_height_96})"
  fi
else
  fail "dpi: the list did not open at 144 DPI"
fi
close_with_esc dpi

echo "screenshots in $out"
finish
