# Sourced by the tests of zelko-verify's windows: a virtual screen of the
# test's own (Xvfb), a wine prefix of its own, and the steps that drive a
# window and read it back from its state log (ZELKO_VERIFY_LOG) and from
# screenshots (ImageMagick). No step waits a fixed time: each polls the log
# for what it needs, with a timeout.
# The caller sets runner (the wine runner), program (zelko-verify.exe) and
# out (the folder for logs, screenshots and the prefix, emptied here of the
# last run's), and may set rest_on (the control the pointer rests on). The
# files that the window shows go in files, a Downloads folder (a short path
# reads well in the pictures) in files_root, which is removed at the end.

source "$(dirname "${BASH_SOURCE[0]}")/../lib/tally.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine.sh"

# A prefix of the test's own: the settings below are not for the other tests.
export ZELKO_WINEPREFIX="$out/wineprefix" WINEPREFIX="$out/wineprefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log "$out"/*.err
files_root=$(mktemp -d /tmp/zelko-gui.XXXXXX)
files="$files_root/Downloads"
mkdir "$files"

xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || { wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$files_root"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the descriptor.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp -noreset 2> "$out/xvfb.log" &
xvfb_pid=$!
read -r -t 30 -u "$display_fd" display || { echo "Xvfb did not start" >&2; exit 1; }
exec {display_fd}<&-
export DISPLAY=":$display"

# Without a window manager wine waits 2 s at every close for one, unless
# its windows are unmanaged; marlett.ttf draws the title-bar buttons.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i > /dev/null 2>&1
fi
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
# 96 dots per inch, whatever a test before this one left in the prefix.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f > /dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wineserver -w

now_ms() { date +%s%3N; }

# wait_for LOG PATTERN SECONDS: until a line of LOG matches PATTERN.
wait_for() {
  local deadline=$(($(now_ms) + $3 * 1000))
  until grep -qE "$2" "$1" 2> /dev/null; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

# mark_log, then wait_for_new PATTERN SECONDS: until a line that the log
# gained since the mark matches PATTERN.
log_mark=0
mark_log() { log_mark=$(wc -l < "$log"); }
wait_for_new() {
  local deadline=$(($(now_ms) + $2 * 1000))
  until tail -n +$((log_mark + 1)) "$log" 2> /dev/null | grep -qE "$1"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

# find_window PATTERN SECONDS: the id of a shown window whose title matches
# PATTERN, once there is one.
find_window() {
  local deadline=$(($(now_ms) + $2 * 1000)) id
  until id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1) && [ -n "$id" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
  echo "$id"
}

# browse_to TITLE PATH: Alt+B, PATH typed into the Open dialog so titled,
# and Enter; false when no such dialog shows within 30 s.
browse_to() {
  local chooser
  xdotool key alt+b
  chooser=$(find_window "$1" 30) || return 1
  eval "$(xdotool getwindowgeometry --shell "$chooser")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdotool type --delay 5 "$(windows_path "$2")"
  xdotool key Return
}

# open_window NAME ARGUMENT...: starts the program with its log at
# $out/NAME.log (what wine says at $out/NAME.err) and waits until it shows; the controls' rectangles are then
# in the array rect (left top width height, screen pixels).
declare -A rect
rest_on=${rest_on:-result}
log=
program_pid=
open_window() {
  log="$out/$1.log"
  shift
  ZELKO_VERIFY_LOG=$(windows_path "$log") "$runner" "$program" "$@" > /dev/null 2> "${log%.log}.err" &
  program_pid=$!
  wait_for "$log" '^ready$' 60 || { echo "the window did not show" >&2; return 1; }
  # A file given: its lists are read off the window's thread.
  if grep -q '^looking-up ' "$log"; then
    wait_for "$log" '^looked-up$' 30 || { echo "the look-up did not end" >&2; return 1; }
  fi
  rect=()
  while read -r _ name left top width height; do
    rect[$name]="$left $top $width $height"
  done < <(grep '^control ' "$log")
  # Keys go to the window under the pointer: keep it over a control that
  # takes no click (the caller's rest_on).
  point_at "$rest_on"
}

point_at() {
  local left top width height
  read -r left top width height <<< "${rect[$1]}"
  xdotool mousemove $((left + width / 2)) $((top + height / 2))
}
click() { point_at "$1"; xdotool click 1; }

# The program has ended within SECONDS, with status 0.
ended_within() {
  local deadline=$(($(now_ms) + $1 * 1000)) status=0
  while kill -0 "$program_pid" 2> /dev/null; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
  wait "$program_pid" || status=$?
  [ "$status" -eq 0 ]
}

# shot NAME: the whole screen as NAME.png, and the window alone as
# NAME-window.png (the pictures for a reader).
shot() {
  local left top width height
  import -window root "$out/$1.png"
  read -r left top width height <<< "${rect[window]}"
  convert "$out/$1.png" -crop "${width}x${height}+${left}+${top}" +repage "$out/$1-window.png"
}

# shot_until NAME MILLISECONDS CHECK...: screenshots until CHECK NAME
# succeeds on one taken within MILLISECONDS; shot_at is when that one was
# taken. The log says what the window has decided; the screen shows it a
# little later, once wine has painted it and handed it to the X server.
shot_at=
shot_until() {
  local name=$1 deadline=$(($(now_ms) + $2))
  shift 2
  while shot_at=$(now_ms) && [ "$shot_at" -le "$deadline" ]; do
    shot "$name" && "$@" "$name" && return 0
    sleep 0.02
  done
  return 1
}

# share PICTURE CONTROL COLOUR: the share of the control's pixels within a
# small distance of COLOUR (0 to 1).
share() {
  local left top width height
  read -r left top width height <<< "${rect[$2]}"
  convert "$out/$1.png" -crop "${width}x${height}+${left}+${top}" +repage \
    -alpha off -fuzz 8% -transparent "$3" -alpha extract -negate -format '%[fx:mean]' info:
}

# bar_fill PICTURE: how much of the bar is filled (0 to 1), along the row
# through its middle and inside its frame, in the colour of a full bar.
bar_colour=
bar_fill() {
  local left top width height
  read -r left top width height <<< "${rect[progress]}"
  convert "$out/$1.png" -crop "$((width - 8))x1+$((left + 4))+$((top + height / 2))" +repage \
    -alpha off -fuzz 8% -transparent "$bar_colour" -alpha extract -negate -format '%[fx:mean]' info:
}

# bar_centre PICTURE: the colour at the middle of the bar.
bar_centre() {
  local left top width height
  read -r left top width height <<< "${rect[progress]}"
  convert "$out/$1.png" -format "%[pixel:p{$((left + width / 2)),$((top + height / 2))}]" info:
}

# A bar filled in a colour, not still the grey or white of an empty one.
bar_is_coloured() {
  bar_colour=$(bar_centre "$1")
  awk -v c="$bar_colour" 'BEGIN { gsub(/[^0-9,]/, "", c); split(c, v, ",");
    hi = v[1]; lo = v[1]; for (i = 2; i <= 3; i++) { if (v[i] > hi) hi = v[i]; if (v[i] < lo) lo = v[i] }
    exit !(hi - lo >= 60) }'
}
# The bar shows, within 2 %, one of the progress values that the window
# logged, and is part-way: neither empty nor nearly full.
fill=
bar_shows_logged_progress() {
  fill=$(bar_fill "$1")
  at_least "$fill" 0.1 && at_most "$fill" 0.95 &&
    grep '^progress ' "$log" | awk -v f="$fill" '{ d = $2 / 1000 - f; if (d < 0) d = -d; if (d <= 0.02) found = 1 }
      END { exit !found }'
}
bar_is_full() { [ "$(bar_fill "$1")" = 1 ]; }
bar_is_empty() { at_most "$(bar_fill "$1")" 0.01; }

# at_least A B / at_most A B for the decimals that ImageMagick prints.
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

# The colours of the results (result_line.cpp).
verified_green='rgb(0,138,62)'
mismatch_red='rgb(196,28,36)'
unreadable_amber='rgb(168,98,0)'
