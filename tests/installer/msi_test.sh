#!/usr/bin/env bash
# ZELKO's MSI package of one processor, built here by installer/make_msi.sh
# and installed with wine's msiexec in a fresh wine prefix of the test's own,
# on a virtual screen (tests/zelko-verify/virtual_screen.sh):
#   tables          msiinfo: name, version, maker, icon, the processor's
#                   UpgradeCode (fixed for good), a ProductCode per version
#   reproducible    two builds, a second apart, give the same bytes
#   upgrade         a package of a lower version, per-user with ADDTOPATH=1
#                   and /qn (no window shows), then this one opened as a
#                   person does, with its pages, driven with the keyboard:
#                   cancelled on the welcome page once (nothing changed),
#                   then welcome, progress, finish, which launches ZELKO
#                   Verify (each page in the log and on the screen,
#                   setup-PAGE.png); one entry in Apps & features, this
#                   version's files, the install folder on PATH once
#   per-user        files, the classes under HKCU as expected, Apps &
#                   features with its icon; the Start-menu shortcut, a file
#                   through "Verify MD5 with ZELKO…" (verified through the
#                   installed ZELKO.dll), a .md5 opened as Explorer opens
#                   it, MD5SUMS and a folder through "Verify all with ZELKO",
#                   each starting the installed zelko-verify.exe with that
#                   path, the three lists in the list window (its log and
#                   its title on the screen); uninstalled with msiexec /x
#                   and its pages, the registry and files as before
#   per-machine     ALLUSERS=1 ADDTOPATH=1, through its pages with Launch
#                   ZELKO Verify unticked (Tab, Space): nothing launched;
#                   Program Files, the machine's classes and PATH; the verb beside wine's explorer (the
#                   README's picture); a .md5 opened by wine start, which
#                   reads the machine's classes, in the list window; the
#                   lower version refused;
#                   uninstalled, all as before
#   owned           a .md5 type of another program's: left to it, ours
#                   among its Open with programs only
#   other processor the other processor's package installed: this one
#                   refused, opened with its pages (the message, then the
#                   page that Setup could not finish)
# Usage: tests/installer/msi_test.sh ARCH VERSION BIN PACKAGE WINE-RUNNER OUTPUT
#   BIN      the binaries the build's package was made from
#   PACKAGE  the build's package
set -euo pipefail
[ "$#" -eq 6 ] || { echo "usage: $0 ARCH VERSION BIN PACKAGE WINE-RUNNER OUTPUT" >&2; exit 2; }
arch=$1 version=$2
bin=$(realpath "$3")
package=$(realpath "$4")
runner=$(realpath "$5")
out=$(realpath -m "$6")
source=$(cd "$(dirname "$0")/../.." && pwd)
make_msi=$source/installer/make_msi.sh

# The codes of released packages: an upgrade finds the version it replaces
# by them, so they never change.
declare -A upgrade_code=([x86]='{2B7E4D90-6A13-4C58-9F21-C8D35E07A1B4}' [x64]='{8F3A6C21-5D47-4B9E-A0C3-71E2D94B6F08}')
# wine's msiexec keeps a 32-bit package's Apps & features entry in the
# registry's 32-bit view.
case $arch in
  x64) machine_folder='C:\Program Files\ZELKO\' arp_view=64 other_arch=x86 ;;
  x86) machine_folder='C:\Program Files (x86)\ZELKO\' arp_view=32 other_arch=x64 ;;
  *) echo "$0: ARCH is x86 or x64, not $arch" >&2; exit 2 ;;
esac

rm -rf "$out"
mkdir -p "$out"
files_root=$(mktemp -d /tmp/zelko-msi.XXXXXX)
files=$files_root/Downloads
mkdir "$files"

# A fresh prefix, made without winemenubuilder: it would copy the Start
# menu's shortcut into the Linux desktop's menus, outside the prefix.
menus_off="mscoree,mshtml=;winemenubuilder.exe=d"
WINEPREFIX=$out/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=$menus_off wineboot -i > "$out/wineboot.log" 2>&1
WINEPREFIX=$out/wineprefix wineserver -w
program=
. "$source/tests/zelko-verify/virtual_screen.sh"
export WINEDLLOVERRIDES=$menus_off
user=$(id -un)
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
user_folder="C:\\users\\$user\\AppData\\Local\\Programs\\ZELKO\\"

# unix_path C:\...: where wine keeps a path of drive C.
unix_path() { local p=${1#C:}; p=${p//\\//}; printf '%s/drive_c%s' "$WINEPREFIX" "$p"; }

# property PACKAGE NAME: a value of the package's Property table.
property() { msiinfo export "$1" Property | awk -F '\t' -v n="$2" '$1 == n { print $2 }' | tr -d '\r'; }

# --- tables and reproducible builds
old_bin=$out/old-bin
mkdir "$old_bin"
cp "$bin"/* "$old_bin/"
# The older version's zelko-check.exe differs from this one's.
printf 'older' >> "$old_bin/zelko-check.exe"
old_version=0.0.1
# Two builds of this version, a second apart at least, as msitools would
# stamp the time of the build.
"$make_msi" "$arch" "$version" "$bin" "$out/first.msi"
"$make_msi" "$arch" "$old_version" "$old_bin" "$out/old.msi"
# The other processor's package, here with this one's binaries.
"$make_msi" "$other_arch" "$version" "$bin" "$out/other.msi"
sleep 1
"$make_msi" "$arch" "$version" "$bin" "$out/second.msi"
if cmp -s "$out/first.msi" "$out/second.msi"; then
  pass "reproducible: two builds give the same bytes"
else
  fail "reproducible: two builds differ ($(cmp "$out/first.msi" "$out/second.msi" | head -1))"
fi
product_code=$(property "$package" ProductCode)
tables_ok=1
for check in "ProductName ZELKO" "ProductVersion $version" "Manufacturer The ZELKO authors" \
             "UpgradeCode ${upgrade_code[$arch]}" "ARPPRODUCTICON zelko_verify.ico"; do
  name=${check%% *} want=${check#* }
  got=$(property "$package" "$name")
  [ "$got" = "$want" ] || { fail "tables: $name is '$got', not '$want'"; tables_ok=0; }
done
[ "$(property "$out/old.msi" UpgradeCode)" = "${upgrade_code[$arch]}" ] ||
  { fail "tables: the older version's UpgradeCode differs"; tables_ok=0; }
[ "$(property "$out/old.msi" ProductCode)" != "$product_code" ] ||
  { fail "tables: the older version has the same ProductCode"; tables_ok=0; }
[ "$tables_ok" -eq 0 ] || pass "tables: name, version, maker, the fixed UpgradeCode, a ProductCode per version"

# --- helpers for what is installed

# run_msiexec NAME ARGUMENT...: msiexec's status; its log in
# $out/NAME.msiexec.log.
run_msiexec() {
  local name=$1 status=0
  shift
  wine msiexec "$@" /qn /l*v "$(windows_path "$out/$name.msiexec.log")" > /dev/null 2>&1 || status=$?
  echo "$status"
}

# silent NAME ARGUMENT...: run_msiexec's status, and a failure if any
# window of Setup showed meanwhile.
silent() {
  local name=$1 watcher status
  shift
  while :; do xdotool search --onlyvisible --name '^ZELKO Setup$' 2> /dev/null; sleep 0.05; done > "$out/$name.windows" &
  watcher=$!
  status=$(run_msiexec "$name" "$@")
  kill "$watcher"
  wait "$watcher" 2> /dev/null || true
  [ ! -s "$out/$name.windows" ] || fail "$name: a window of Setup showed under /qn"
  echo "$status"
}

# with_pages NAME ARGUMENT...: msiexec as a person opens a package, with
# its pages, in the background; its log in $out/NAME.msiexec.log, and that
# of a ZELKO Verify it launches in $out/NAME.launched.log.
setup_log= setup_pid=
with_pages() {
  setup_log=$out/$1.msiexec.log
  ZELKO_VERIFY_LOG=$(windows_path "$out/$1.launched.log") \
    wine msiexec "${@:2}" /l*v "$(windows_path "$setup_log")" > /dev/null 2>&1 &
  setup_pid=$!
}
# setup_ended: msiexec has ended, within 60 s or ended then; its status
# in status. (Not in a subshell: only this shell can wait for its job.)
setup_ended() {
  local deadline=$(($(now_ms) + 60000))
  while kill -0 "$setup_pid" 2> /dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
  kill "$setup_pid" 2> /dev/null || true
  status=0
  wait "$setup_pid" || status=$?
}
# shows PAGE [PICTURE [BEFORE]]: Setup has created PAGE (its log says so)
# and shows it in its window, which then has the pointer (keys go to the
# window under it); the screen, once it stops changing (and differs from
# the picture BEFORE), in $out/setup-PICTURE.png (PAGE's name by default).
shows() {
  local window previous= current deadline picture=$out/setup-${2:-$1}.png before=
  [ -z "${3:-}" ] || before=$(md5sum < "$out/setup-$3.png")
  wait_for "$setup_log" "^Action start [0-9:]+: $1\\.\$" 30 || { echo "no $1 page in the log"; return 1; }
  window=$(find_window '^ZELKO Setup$' 10) || { echo "no window of Setup for the $1 page"; return 1; }
  point_into "$window"
  deadline=$(($(now_ms) + 5000))
  until import -window root "$picture" && current=$(md5sum < "$picture") &&
        [ "$current" = "$previous" ] && [ "$current" != "$before" ] || [ "$(now_ms)" -ge "$deadline" ]; do
    previous=$current
    sleep 0.1
  done
}
# point_into WINDOW: the pointer to the middle of the window whose X id is
# WINDOW, for the keys that follow.
point_into() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}
# prefix_pids PATTERN: the processes of this prefix whose command lines
# match PATTERN (pgrep -f).
prefix_pids() {
  local pid
  for pid in $(pgrep -f "$1" || true); do
    { tr '\0' '\n' < "/proc/$pid/environ"; } 2> /dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}
# msiexec_signal SIGNAL: SIGNAL sent to this prefix's msiexec processes
# (wine's loader and the program's own); fails if there is none.
msiexec_signal() {
  local pids
  pids=$(prefix_pids msiexec)
  [ -n "$pids" ] && kill "-$1" $pids
}

# reg_64 ARGUMENT...: wine's reg on the registry as 64-bit programs
# (Explorer among them) see it; by default it shows the 32-bit view.
reg_64() { wine reg "$@" /reg:64; }

# snapshot NAME: the prefix's registry (HKCU, HKLM\Software, the machine's
# environment) and the files
# of drive C, without timestamps and without the empty keys and folders in
# which Windows Installer keeps its own records (Windows has them anyway).
snapshot() {
  local hive
  wineserver -k 2> /dev/null || true
  wineserver -w
  awk '/^\[/ { sub(/\] [0-9]+$/, "]") } !/^#time=/' "$WINEPREFIX/user.reg" > "$out/$1.user.reg"
  # (wine lists its fonts for 32-bit programs the first time one runs.)
  awk '/^\[/ { sub(/\] [0-9]+$/, "]")
               keep = (/^\[Software\\\\/ || /^\[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\\\\Environment\]/) &&
                      !/^\[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows( NT)?\\\\CurrentVersion\\\\Fonts\]/ }
       keep && !/^#time=/' \
    "$WINEPREFIX/system.reg" > "$out/$1.system.reg"
  # wine's msi takes its part out of a PATH but leaves the separator before
  # it (Windows takes both): a PATH's last ";" is not compared.
  sed -i -E 's/^("PATH"=(str\(2\):)?".*);"$/\1"/' "$out/$1.user.reg" "$out/$1.system.reg"
  for hive in user system; do
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         !(index($0, "\n") == 0 && /^\[Software\\\\(Classes|Microsoft|Microsoft\\\\Windows\\\\CurrentVersion)\\\\Installer\\\\/)' \
      "$out/$1.$hive.reg" > "$out/$1.$hive.reg.tmp"
    mv "$out/$1.$hive.reg.tmp" "$out/$1.$hive.reg"
  done
  (cd "$WINEPREFIX/drive_c" && find . | sort |
     grep -vxE '\./windows/Installer|\./users/[^/]+/AppData/Roaming/Microsoft/Installer') > "$out/$1.files"
}
# same_as SNAPSHOT NAME: a new snapshot NAME equals SNAPSHOT; else the
# first differences (which stay empty where the check did not come to it).
differences=
same_as() {
  local part differs=
  snapshot "$2"
  for part in user.reg system.reg files; do
    cmp -s "$out/$1.$part" "$out/$2.$part" ||
      differs="$differs $part: $(diff "$out/$1.$part" "$out/$2.$part" | head -8 | tr '\n' ' ')"
  done
  [ -z "$differs" ] || { echo "$differs"; return 1; }
}

# registry ROOT: our keys and values under ROOT (HKCU or HKLM) as lines
# "KEY|NAME|DATA" in .reg quoting, exported by wine's reg and sorted.
registry() {
  local key
  for key in 'Software\Classes\*\shell\ZELKO.Verify' 'Software\Classes\*\shell\ZELKO.VerifyList' \
             'Software\Classes\Directory\shell\ZELKO.VerifyAll' 'Software\Classes\ZELKO.md5list' \
             'Software\Classes\.md5'; do
    rm -f "$out/key.reg"
    reg_64 export "$1\\$key" "$(windows_path "$out/key.reg")" /y > /dev/null 2>&1 || continue
    iconv -f UTF-16LE -t UTF-8 "$out/key.reg" | tr -d '\r' | sed 's/^\xef\xbb\xbf//' |
      awk '/^\[/ { key = substr($0, 2, length($0) - 2); next }
           /=/ { i = index($0, "="); print key "|" substr($0, 1, i - 1) "|" substr($0, i + 1) }'
  done | sort
}
# expected_registry ROOT FOLDER [MD5-OWNER]: what the package registers
# when installed in FOLDER, with .md5 left to MD5-OWNER if there is one.
expected_registry() {
  local classes="$1\\Software\\Classes" exe command start_command icon
  exe=$(printf '%szelko-verify.exe' "$2" | sed 's/\\/\\\\/g')
  command="\"\\\"$exe\\\" \\\"%1\\\"\""
  # The file's verb starts the check at once when a list gives the digest.
  start_command="\"\\\"$exe\\\" --start \\\"%1\\\"\""
  icon="\"$exe,0\""
  {
    echo "$classes\\*\\shell\\ZELKO.Verify|@|\"Verify MD5 with ZELKO…\""
    echo "$classes\\*\\shell\\ZELKO.Verify|\"Icon\"|$icon"
    echo "$classes\\*\\shell\\ZELKO.Verify\\command|@|$start_command"
    echo "$classes\\*\\shell\\ZELKO.VerifyList|@|\"Verify all with ZELKO\""
    echo "$classes\\*\\shell\\ZELKO.VerifyList|\"AppliesTo\"|\"System.FileName:=\\\"MD5SUMS\\\"\""
    echo "$classes\\*\\shell\\ZELKO.VerifyList|\"Icon\"|$icon"
    echo "$classes\\*\\shell\\ZELKO.VerifyList\\command|@|$command"
    echo "$classes\\Directory\\shell\\ZELKO.VerifyAll|@|\"Verify all with ZELKO\""
    echo "$classes\\Directory\\shell\\ZELKO.VerifyAll|\"Icon\"|$icon"
    echo "$classes\\Directory\\shell\\ZELKO.VerifyAll\\command|@|$command"
    echo "$classes\\ZELKO.md5list|@|\"MD5 check list\""
    echo "$classes\\ZELKO.md5list\\DefaultIcon|@|$icon"
    echo "$classes\\ZELKO.md5list\\shell\\open|@|\"Verify all with ZELKO\""
    echo "$classes\\ZELKO.md5list\\shell\\open\\command|@|$command"
    echo "$classes\\.md5|@|\"${3:-ZELKO.md5list}\""
    echo "$classes\\.md5\\OpenWithProgids|\"ZELKO.md5list\"|\"\""
  } | sed "s/^HKCU/HKEY_CURRENT_USER/; s/^HKLM/HKEY_LOCAL_MACHINE/" | sort
}
# check_registry CASE ROOT FOLDER [MD5-OWNER]: ROOT holds what the package
# registers, and the other root none of it.
check_registry() {
  local other=HKLM
  [ "$2" = HKCU ] || other=HKCU
  registry "$2" > "$out/$1.registry"
  expected_registry "$2" "$3" "${4:-}" > "$out/$1.expected"
  if ! cmp -s "$out/$1.registry" "$out/$1.expected"; then
    fail "$1: $2's classes differ from those expected: $(diff "$out/$1.expected" "$out/$1.registry" | tr '\n' ' ')"
  elif [ -n "$(registry "$other")" ]; then
    fail "$1: classes written under $other too"
  else
    pass "$1: the verbs, the list type and .md5 under $2\\Software\\Classes, as expected"
  fi
}

# value KEY NAME [VIEW]: one value's data as wine's reg prints it, in the
# registry's 64-bit view or VIEW (32).
value() {
  wine reg query "$1" /v "$2" "/reg:${3:-64}" 2> /dev/null | tr -d '\r' |
    awk -v n="$2" '{ line = $0; sub(/^ +/, "", line) } index(line, n " ") == 1 {
      sub(/^[^ ]+ +REG_[A-Z_]+ +/, "", line); print line }'
}
default_value() {
  reg_64 query "$1" /ve 2> /dev/null | tr -d '\r' | sed -n 's/^ *(Default) \{1,\}REG_SZ \{1,\}//p'
}

# Apps & features entries named ZELKO, as "VERSION PUBLISHER" lines: the
# 64-bit view's and, for 32-bit packages, the 32-bit view's.
arp_entries() {
  { reg_64 query "$uninstall" /s; wine reg query "$uninstall" /s /reg:32; } 2> /dev/null | tr -d '\r' | awk '
    /^HKEY/ { if (name == "ZELKO") print version " " publisher; name = version = publisher = "" }
    $1 == "DisplayName" { name = $3 } $1 == "DisplayVersion" { version = $3 }
    $1 == "Publisher" { publisher = $0; sub(/^ *Publisher +REG_SZ +/, "", publisher) }
    END { if (name == "ZELKO") print version " " publisher }'
}

# installed CASE FOLDER: the package's files in FOLDER, the binaries those
# of BIN.
installed() {
  local folder file missing=
  folder=$(unix_path "$2")
  for file in zelko-verify.exe zelko-check.exe ZELKO.dll; do
    cmp -s "$bin/$file" "$folder/$file" || missing="$missing $file"
  done
  for file in README.txt LICENSE.txt; do [ -s "$folder/$file" ] || missing="$missing $file"; done
  if [ -z "$missing" ]; then pass "$1: the binaries, README.txt and LICENSE.txt in $2"
  else fail "$1: not in place in $2:$missing"; fi
}

# on_path CASE KEY FOLDER: FOLDER once in the PATH value of KEY.
on_path() {
  local path
  path=$(value "$2" PATH)
  if [ "$(grep -o -F "$3" <<< "$path" | wc -l)" -eq 1 ]; then pass "$1: $3 on PATH ($2) once"
  else fail "$1: PATH of $2 is '$path'"; fi
}

# verifies CASE: the window opened for setup.exe has the digest of
# setup.exe.md5 and verifies it through the installed library: at once when
# its command line asks to start (--start), else by its Verify button.
verifies() {
  local how="by its Verify button"
  if ! grep -qxF "expected $digest $(windows_path "$files/setup.exe.md5")" "$log"; then
    fail "$1: the dialog did not take setup.exe's digest from setup.exe.md5"
    return
  fi
  if [[ " ${registered_options[*]} " == *" --start "* ]]; then how="at once, with no click"
  else click verify; fi
  if wait_for "$log" '^result verified$' 30; then
    pass "$1: the dialog verifies setup.exe $how, with the digest of setup.exe.md5, through the installed ZELKO.dll"
  else
    fail "$1: setup.exe not verified ($(grep '^result' "$log" || echo no result))"
  fi
}

# open_registered NAME COMMAND FILE: runs COMMAND, a registered command
# line, as Explorer does for FILE (its path for %1), with its state log at
# $out/NAME.log, and waits for the window. Its options, if any, are left in
# registered_options.
registered_options=()
open_registered() {
  local name=$1 command=$2 file=$3
  if [[ ! $command =~ ^\"([^\"]+)\"((\ --[a-z]+)*)\ \"%1\"$ ]]; then
    fail "$name: the registered command is '$command', not \"PROGRAM\" [--OPTION...] \"%1\""
    return 1
  fi
  program=$(unix_path "${BASH_REMATCH[1]}")
  read -r -a registered_options <<< "${BASH_REMATCH[2]}"
  open_window "$name" "${registered_options[@]}" "$(windows_path "$file")" ||
    { fail "$name: no window from '$command'"; return 1; }
}
# started NAME EXE [ARGUMENT...]: a process of this prefix runs EXE with
# the ARGUMENTs as its own (wine gives a program's process the Windows
# arguments as its own).
started() {
  local pid arguments= first want=${2,,} argument
  for argument in "${@:3}"; do want="$want|${argument,,}"; done
  for pid in $(prefix_pids 'zelko-verify\.exe'); do
    arguments=$(tr '\0' '|' < "/proc/$pid/cmdline" 2> /dev/null || true)
    arguments=${arguments%%||*}
    arguments=${arguments%|}
    # A program started by its Linux path shows that path first.
    case $arguments in
      "$WINEPREFIX/drive_c/"*)
        arguments=${arguments#"$WINEPREFIX/drive_c"}
        first=${arguments%%|*}
        arguments="C:${first//\//\\}${arguments:${#first}}" ;;
    esac
    [ "${arguments,,}" != "$want" ] || { pass "$1: ${*:2} started"; return 0; }
  done
  fail "$1: no ${*:2} running (last seen: '${arguments:-nothing}')"
}
# lists CASE LIST TITLE: the list window has read LIST, its one file OK,
# and shows on the screen under TITLE.
lists() {
  local line
  line=$(printf 'list 1 0 %s' "$2" | sed 's/[][\\.*^$()+?{}|]/\\&/g')
  if wait_for "$log" "^$line\$" 30 && wait_for "$log" '^verdict The file is OK$' 30 &&
     find_window "^$3 — ZELKO Verify\$" 10 > /dev/null; then
    pass "$1: the list window \"$3 — ZELKO Verify\" checks $2, its file OK"
  else
    fail "$1: no list window for $2 ($(grep -E '^(list|verdict|refused)' "$log" | tr '\n' ' '))"
  fi
}
close_window() {
  xdotool key Escape
  wait_for "$log" '^closed$' 10 || fail "$1: the window did not close"
}

cd "$files"
head -c 300000 /dev/urandom > setup.exe
md5sum setup.exe > setup.exe.md5
digest=$(cut -d' ' -f1 setup.exe.md5)
mkdir release
cp setup.exe release/
(cd release && md5sum setup.exe > MD5SUMS)

# wine's explorer, started below, makes this key the first time it runs.
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Advanced' /f > /dev/null 2>&1
# A PATH of the user's own, as Windows users have, for ours to join.
wine reg add 'HKCU\Environment' /v PATH /t REG_EXPAND_SZ /d 'C:\Tools' /f > /dev/null 2>&1
snapshot before

# --- upgrade: the older version per-user with ADDTOPATH=1, then this one.
status=$(silent old-install /i "$(windows_path "$out/old.msi")" ADDTOPATH=1)
[ "$status" -eq 0 ] || fail "upgrade: the older version did not install (status $status)"
# Opened, and cancelled on the welcome page with Esc.
with_pages cancel /i "$(windows_path "$package")"
if shows welcome && xdotool key Escape && shows cancelled cancelled welcome && xdotool key Return &&
   setup_ended && [ "$status" -ne 0 ] &&
   ! cmp -s "$bin/zelko-check.exe" "$(unix_path "$user_folder")/zelko-check.exe"; then
  pass "pages: cancelled on the welcome page, the cancelled page, and the older version as it was"
else
  fail "pages: the cancel did not end as it should (status ${status:-none})"
fi
# Opened again: Enter on the welcome page installs; the progress page is
# held on the screen (msiexec stopped) while it copies the files; Enter
# on the finish page launches ZELKO Verify.
with_pages install /i "$(windows_path "$package")"
if shows welcome; then
  if cmp -s "$bin/zelko-check.exe" "$(unix_path "$user_folder")/zelko-check.exe"; then
    fail "pages: installed before the welcome page was answered"
  fi
  xdotool key Return
  # Its picture differs from the welcome page's, and was taken before
  # the finish page was made.
  if wait_for "$setup_log" '^Action start [0-9:]+: InstallFiles\.$' 30 && msiexec_signal STOP &&
     shows progress && ! grep -aq ': finish\.$' "$setup_log" &&
     ! cmp -s "$out/setup-welcome.png" "$out/setup-progress.png"; then
    pass "pages: the progress page shows while the files are installed"
  else
    fail "pages: no progress page while the files were installed"
  fi
  msiexec_signal CONT
  if shows finish finish progress; then
    xdotool key Return
    log=$out/install.launched.log
    if wait_for "$log" '^ready$' 30; then
      started launch "${user_folder}zelko-verify.exe"
      rect=()
      while read -r _ name left top width height; do rect[$name]="$left $top $width $height"; done < <(grep '^control ' "$log")
      point_at "$rest_on"
      close_window launch
    else
      fail "pages: Finish did not launch ZELKO Verify"
    fi
  else
    fail "pages: no finish page"
  fi
else
  fail "pages: no welcome page"
fi
setup_ended
entries=$(arp_entries)
if [ "$status" -eq 0 ] && [ "$entries" = "$version The ZELKO authors" ] &&
   cmp -s "$bin/zelko-check.exe" "$(unix_path "$user_folder")/zelko-check.exe"; then
  pass "upgrade: one entry in Apps & features, $version, and this version's zelko-check.exe"
else
  fail "upgrade: status $status, entries '$entries'"
fi
on_path upgrade 'HKCU\Environment' "$user_folder"

# --- per-user: what is installed, and what it starts.
installed per-user "$user_folder"
check_registry per-user HKCU "$user_folder"
arp="$uninstall\\$product_code"
product_key=$(wine reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2> /dev/null | tr -d '\r' |
  awk '/^HKEY/ { key = $0 } $1 == "ProductName" && $3 == "ZELKO" { print key }')
icon=$(value "$product_key" ProductIcon)
if [ "$(value "$arp" DisplayName "$arp_view")" = ZELKO ] && [ "$(value "$arp" DisplayVersion "$arp_view")" = "$version" ] &&
   [ "$(value "$arp" Publisher "$arp_view")" = "The ZELKO authors" ] && [ -n "$icon" ] &&
   cmp -s "$source/hosts/zelko-verify/icon/zelko-verify.ico" "$(unix_path "$icon")"; then
  pass "per-user: Apps & features shows ZELKO $version by The ZELKO authors, with ZELKO Verify's icon"
else
  fail "per-user: Apps & features entry $arp incomplete (icon '$icon')"
fi

# The Start-menu shortcut, opened as Explorer opens it.
start_menu="C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
program=start
if open_window shortcut "$start_menu\\ZELKO Verify.lnk"; then
  started shortcut "${user_folder}zelko-verify.exe"
  close_window shortcut
else
  fail "shortcut: $start_menu\\ZELKO Verify.lnk did not open ZELKO Verify"
fi
# A file through "Verify MD5 with ZELKO…": the dialog, its digest from the
# list beside the file.
classes='HKCU\Software\Classes'
if open_registered verb "$(default_value "$classes\\*\\shell\\ZELKO.Verify\\command")" "$files/setup.exe"; then
  started verb "${user_folder}zelko-verify.exe" --start "$(windows_path "$files/setup.exe")"
  verifies verb
  close_window verb
fi
# A .md5 opened as Explorer opens it: its type's ProgID, that one's open
# verb (wine 8's start reads no per-user classes).
progid=$(default_value "$classes\\.md5")
rest_on=verdict
if open_registered double-click "$(default_value "$classes\\$progid\\shell\\open\\command")" "$files/setup.exe.md5"; then
  started double-click "${user_folder}zelko-verify.exe" "$(windows_path "$files/setup.exe.md5")"
  lists double-click "$(windows_path "$files/setup.exe.md5")" setup.exe.md5
  close_window double-click
fi
# MD5SUMS through its verb, and a folder through "Verify all with ZELKO".
if open_registered md5sums "$(default_value "$classes\\*\\shell\\ZELKO.VerifyList\\command")" "$files/release/MD5SUMS"; then
  started md5sums "${user_folder}zelko-verify.exe" "$(windows_path "$files/release/MD5SUMS")"
  lists md5sums "$(windows_path "$files/release/MD5SUMS")" MD5SUMS
  close_window md5sums
fi
if open_registered folder "$(default_value "$classes\\Directory\\shell\\ZELKO.VerifyAll\\command")" "$files/release"; then
  started folder "${user_folder}zelko-verify.exe" "$(windows_path "$files/release")"
  lists folder "$(windows_path "$files/release/MD5SUMS")" MD5SUMS
  close_window folder
fi
rest_on=result

# Removed with msiexec /x as a person runs it, with its pages: progress,
# then the finish page, which says so and launches nothing.
with_pages uninstall /x "$product_code"
if shows finish removed && ! cmp -s "$out/setup-finish.png" "$out/setup-removed.png"; then
  pass "pages: msiexec /x shows the page that ZELKO is removed"
  xdotool key Return
else
  fail "pages: no page after the removal"
fi
setup_ended
if [ "$status" -eq 0 ] && [ ! -e "$out/uninstall.launched.log" ] && differences=$(same_as before uninstalled); then
  pass "uninstall: the registry and the files as before the first install"
else
  fail "uninstall: status $status;$differences"
fi

# --- per-machine, and a downgrade refused. (wine removes an older version
# after publishing the new one, and with it the UpgradeCode's record that
# both share: a downgrade after an upgrade goes unnoticed under wine.)
# With its pages: Enter installs; on the finish page Tab goes to "Launch
# ZELKO Verify", Space unticks it, and Enter finishes without launching.
with_pages machine-install /i "$(windows_path "$package")" ALLUSERS=1 ADDTOPATH=1
if shows welcome machine-welcome && xdotool key Return && shows finish machine-finish &&
   xdotool key Tab space && shows finish machine-unticked machine-finish && xdotool key Return && setup_ended &&
   [ -z "$(prefix_pids 'zelko-verify\.exe')" ] && ! cmp -s "$out/setup-machine-finish.png" "$out/setup-machine-unticked.png"; then
  pass "pages: per-machine, Launch ZELKO Verify unticked with the keyboard: nothing launched"
else
  fail "pages: per-machine, with Launch ZELKO Verify unticked ($(prefix_pids 'zelko-verify\.exe' | wc -l) ZELKO Verify running)"
fi
[ "$status" -eq 0 ] || fail "per-machine: status $status"
installed per-machine "$machine_folder"
check_registry per-machine HKLM "$machine_folder"
on_path per-machine 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' "$machine_folder"
# wine's explorer on the folder, which reads the machine's classes (the
# .md5's type is "MD5 check list") but draws no verbs in its menus, and
# setup.exe through the machine's verb: the picture for the README.
wine explorer "$(windows_path "$files")" > /dev/null 2>&1 &
deadline=$(($(now_ms) + 30000))
until xdotool search --onlyvisible --name '^Downloads$' > /dev/null 2>&1 || [ "$(now_ms)" -ge "$deadline" ]; do
  sleep 0.05
done
if open_registered explorer "$(default_value 'HKLM\Software\Classes\*\shell\ZELKO.Verify\command')" "$files/setup.exe"; then
  verifies explorer
  read -r left top width height <<< "${rect[window]}"
  sleep 0.5
  import -window root -crop "$((left + width + 4))x$((top + height + 4))+0+0" +repage "$out/explorer-verb.png"
  click result
  close_window explorer
fi
# wine start opens a .md5 as Explorer does, from the machine's classes.
program=start
rest_on=verdict
if open_window machine-double-click "$(windows_path "$files/setup.exe.md5")"; then
  started machine-double-click "${machine_folder}zelko-verify.exe" "$(windows_path "$files/setup.exe.md5")"
  lists machine-double-click "$(windows_path "$files/setup.exe.md5")" setup.exe.md5
  shot list-window
  close_window machine-double-click
else
  fail "machine-double-click: wine start setup.exe.md5 opened no window"
fi
status=$(run_msiexec downgrade /i "$(windows_path "$out/old.msi")" ALLUSERS=1)
# Under /qn the message goes to no window and wine logs no text of it: the
# log shows the newer version found and the launch condition failing, the
# package holds the condition's message.
if [ "$status" -ne 0 ] && grep -aqxF "Property(S): WIX_DOWNGRADE_DETECTED = $product_code" "$out/downgrade.msiexec.log" &&
   grep -aqF 'LaunchConditions. Return value 0.' "$out/downgrade.msiexec.log" &&
   msiinfo export "$out/old.msi" LaunchCondition | tr -d '\r' | grep -qxF "NOT WIX_DOWNGRADE_DETECTED	A newer version of ZELKO is already installed. To install this one, first uninstall that one in Apps & features." &&
   [ "$(arp_entries)" = "$version The ZELKO authors" ] &&
   cmp -s "$bin/zelko-check.exe" "$(unix_path "$machine_folder")/zelko-check.exe"; then
  pass "downgrade: $old_version refused (status $status) with its message; $version stays"
else
  fail "downgrade: status $status, entries '$(arp_entries)'"
fi
status=$(run_msiexec machine-uninstall /x "$product_code")
if [ "$status" -eq 0 ] && differences=$(same_as before machine-uninstalled); then
  pass "per-machine: uninstalled, the registry and the files as before the first install"
else
  fail "per-machine: uninstall status $status;$differences"
fi

# --- .md5 owned by another program: left to it, ours only among its
# Open with programs.
reg_64 add "$classes\\.md5" /ve /d Other.md5file /f > /dev/null 2>&1
snapshot owned
status=$(run_msiexec owned-install /i "$(windows_path "$package")")
[ "$status" -eq 0 ] || fail "owned: status $status"
check_registry owned HKCU "$user_folder" Other.md5file
status=$(run_msiexec owned-uninstall /x "$product_code")
if [ "$status" -eq 0 ] && differences=$(same_as owned owned-uninstalled); then
  pass "owned: uninstalled, the other program's .md5 as it was"
else
  fail "owned: uninstall status $status;$differences"
fi

# --- the other processor's ZELKO installed: this one refused, as both would
# share the folder, the verbs and the list type.
snapshot other
status=$(run_msiexec other-install /i "$(windows_path "$out/other.msi")")
[ "$status" -eq 0 ] || fail "other processor: its package did not install (status $status)"
status=$(run_msiexec beside-other /i "$(windows_path "$package")")
if [ "$status" -ne 0 ] &&
   grep -aqxF "Property(S): OTHER_ZELKO_DETECTED = $(property "$out/other.msi" ProductCode)" "$out/beside-other.msiexec.log" &&
   grep -aqF 'LaunchConditions. Return value 0.' "$out/beside-other.msiexec.log" &&
   msiinfo export "$package" LaunchCondition | tr -d '\r' | grep -qxF "NOT OTHER_ZELKO_DETECTED	ZELKO ($([ "$other_arch" = x64 ] && echo 64 || echo 32)-bit) is already installed. To install this one, first uninstall that one in Apps & features."; then
  pass "other processor: with the $other_arch package installed, this one is refused (status $status) with its message"
else
  fail "other processor: status $status beside the $other_arch package"
fi
# Opened as a person does: the message in a box (wine 8's msi calls it
# "Install Failed", later ones "Windows Installer"), then the page that
# Setup could not finish.
with_pages beside-other-pages /i "$(windows_path "$package")"
if box=$(find_window '^(Install Failed|Windows Installer)$' 30); then
  point_into "$box"
  xdotool key Return
  if shows failed; then
    pass "pages: refused beside the other processor's, the message, then the page that Setup could not finish"
    xdotool key Return
  else
    fail "pages: no page after the refusal"
  fi
else
  fail "pages: no message for the refusal"
fi
setup_ended
[ "$status" -ne 0 ] || fail "pages: installed beside the other processor's"
status=$(run_msiexec other-uninstall /x "$(property "$out/other.msi" ProductCode)")
if [ "$status" -eq 0 ] && differences=$(same_as other other-uninstalled); then
  pass "other processor: its package uninstalled, all as before"
else
  fail "other processor: uninstall status $status;$differences"
fi

echo "$passed passed, $failed failed; logs in $out"
[ "$failed" -eq 0 ]
