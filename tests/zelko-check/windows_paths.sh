#!/usr/bin/env bash
# zelko-check.exe under wine with what only Windows has: a file that another
# program is writing, a network share, the \\?\ form, drive paths with either
# slash, UTF-8 names as arguments, a path of 300 characters, standard input
# opened by the command interpreter or handed over part read, the tool and its library in a folder
# with a non-ASCII name, and the tool without its manifest, as a Windows
# older than 10 1903 runs it.
# Usage: tests/zelko-check/windows_paths.sh HOLDER.exe STARTER.exe NO-MANIFEST-TOOL.exe WINE-RUN TOOL.exe
#   HOLDER.exe: tests/zelko-check/hold_for_writing_windows.c, STARTER.exe:
#   tests/zelko-check/start_with_input_windows.c, both built for Windows
set -euo pipefail
[ "$#" -eq 5 ] || { echo "usage: $0 HOLDER.exe STARTER.exe NO-MANIFEST-TOOL.exe WINE-RUN TOOL.exe" >&2; exit 2; }
holder=$(realpath "$1") starter=$(realpath "$2") without_manifest=$(realpath "$3")
shift 3
source "$(dirname "$0")/harness.sh"
# wine takes the arguments' UTF-8 from the locale.
export LC_ALL=C.UTF-8
exe=${tool[1]}
source "$(dirname "$0")/../lib/wine.sh"
# The wine prefix in which the runner runs the tool.
prefix=$(wine_prefix "$exe")

expect_exactly() { # name, expected status, expected stdout (CR dropped), arguments...
  local name=$1 status=$2 expected=$3; shift 3
  local actual=0
  "${tool[@]}" "$@" < /dev/null > out 2> err || actual=$?
  if [ "$actual" -eq "$status" ] && [ "$(sed 's/\r$//' out)" == "$expected" ]; then
    pass "$name"
  else
    fail "$name (status $actual, expected $status)"
    echo "expected: $expected"; echo "got:"; cat out err
  fi
}

printf 'abc' > abc.txt
abc=900150983cd24fb0d6963f7d28e17f72
mkdir sub && printf 'abc' > sub/nested.txt
for name in файл.txt 日本.txt café.txt; do printf 'abc' > "$name"; done

# Paths in every form a user can write.
expect_exactly relative_dot_dot 0 "./sub/../abc.txt: OK" ./sub/../abc.txt "$abc"
expect_exactly drive_backslashes 0 "$(windows_path "$work/sub/nested.txt"): OK" "$(windows_path "$work/sub/nested.txt")" "$abc"
expect_exactly drive_forward_slashes 0 "Z:$work/sub/nested.txt: OK" "Z:$work/sub/nested.txt" "$abc"
expect_exactly literal_prefix 0 "\\\\?\\$(windows_path "$work/abc.txt"): OK" "\\\\?\\$(windows_path "$work/abc.txt")" "$abc"
expect_exactly cyrillic_argument 0 "файл.txt: OK" файл.txt "$abc"
expect_exactly cjk_argument 0 "日本.txt: OK" 日本.txt "$abc"
expect_exactly accented_argument_mismatch 1 "café.txt: FAILED" café.txt 00000000000000000000000000000000
printf '%s  sub\\nested.txt\n' "$abc" > backslash.md5
expect_exactly list_with_backslash_path 0 'sub\nested.txt: OK' -c backslash.md5

# A path of 300 characters and more, past the old limit of 260.
long=$work
while [ "${#long}" -lt 300 ]; do long=$long/folder-of-a-long-path; done
mkdir -p "$long" && printf 'abc' > "$long/abc.txt"
expect_exactly long_path 0 "$(windows_path "$long/abc.txt"): OK" "$(windows_path "$long/abc.txt")" "$abc"
printf '%s  %s\n' "$abc" "${long#"$work/"}/abc.txt" > long.md5
expect_exactly long_path_in_list 0 "${long#"$work/"}/abc.txt: OK" -c long.md5

# A share \\server\share, which wine serves from dosdevices/unc.
server=zelko-$$
mkdir -p "$prefix/dosdevices/unc/$server" share
printf 'abc' > share/file.iso
ln -s "$work/share" "$prefix/dosdevices/unc/$server/share"
trap 'rm -rf "$work" "$prefix/dosdevices/unc/$server"' EXIT
expect_exactly unc_path 0 "\\\\$server\\share\\file.iso: OK" "\\\\$server\\share\\file.iso" "$abc"
expect_exactly unc_literal_prefix 0 "\\\\?\\UNC\\$server\\share\\file.iso: OK" "\\\\?\\UNC\\$server\\share\\file.iso" "$abc"
expect_exactly unc_missing 1 "\\\\$server\\share\\gone.iso: FAILED open or read" "\\\\$server\\share\\gone.iso" "$abc"

# A file that another program holds open for writing cannot be opened under
# the library's rules: that is a read failure, never a mismatch.
mkfifo hold.in hold.out
"${tool[0]}" "$holder" held.iso < hold.in > hold.out &
exec 4> hold.in
read -r ready < hold.out
expect_exactly held_for_writing 1 "held.iso: FAILED open or read" held.iso "$abc"
grep -qi 'shar\|used by another' err && pass "held_for_writing gives the system's reason" ||
  fail "held_for_writing gives the system's reason ($(cat err))"
exec 4>&-
wait
expect_exactly released_after_writing 1 "held.iso: FAILED" held.iso "$abc"

# Standard input as a list entry, opened by the command interpreter. cmd
# reads its command line as it stands, and wine writes each quote of an
# argument as \": the program's name, quoted for a folder whose name holds a
# space, reaches cmd through the environment instead.
export ZELKO_CHECK_FOR_CMD="\"$(windows_path "$exe")\""
printf '%s  -\n' "$abc" > dash.md5
status=0
"${tool[0]}" cmd /c "%ZELKO_CHECK_FOR_CMD% -c dash.md5 < abc.txt" > out 2> err || status=$?
if [ "$status" -eq 0 ] && [ "$(sed 's/\r$//' out)" == "-: OK" ]; then pass dash_entry_from_cmd_redirect
else fail "dash_entry_from_cmd_redirect (status $status)"; cat out err; fi
# Standard input is read once, as md5sum reads it: a second entry gets what
# the first left, nothing; one handed over part read verifies its rest and
# then stands at its end.
printf '%s  -\n%s  -\n' "$abc" "$abc" > two-dashes.md5
status=0
"${tool[0]}" cmd /c "%ZELKO_CHECK_FOR_CMD% -c two-dashes.md5 < abc.txt" > out 2> err || status=$?
expect_equal "a second - entry gets what the first left" $'1:-: OK\n-: FAILED' "$status:$(sed 's/\r$//' out)"
printf 'xyzabc' > xyzabc.txt
touch before-the-copy
status=0
"${tool[0]}" "$starter" 3 xyzabc.txt "$(windows_path "$exe") -c dash.md5" > out 2> err || status=$?
expect_equal "a - entry standing 3 bytes in verifies the rest" '0:-: OK' "$status:$(sed 's/\r$//' out)"
expect_equal "and leaves standard input at its end" "standard input at 6" "$(tr -d '\r' < err | tail -n 1)"
expect_success "and removes its copy of the rest" \
  test -z "$(find "$prefix/drive_c/users" -name 'zck*.tmp' -newer before-the-copy 2> /dev/null)"

# Without the manifest the library's names are in the system's ANSI code
# page (1252 here): a name it holds verifies, one it cannot is said so.
tool_with_manifest=("${tool[@]}")
tool=("${tool[0]}" "$without_manifest")
expect_exactly ansi_name_that_fits 0 "café.txt: OK" café.txt "$abc"
expect_exactly ansi_name_that_does_not_fit 1 "файл.txt: FAILED open or read" файл.txt "$abc"
grep -q "the name cannot be written in the system's ANSI code page" err &&
  pass "ansi_name_that_does_not_fit says why" || fail "ansi_name_that_does_not_fit says why ($(cat err))"
tool=("${tool_with_manifest[@]}")

# The tool and its library in a folder with a non-ASCII name.
mkdir 'Прoграммы 日本'
cp "$exe" "$(dirname "$exe")/ZELKO.dll" 'Прoграммы 日本/'
tool=("${tool[0]}" "$work/Прoграммы 日本/$(basename "$exe")")
expect_exactly non_ascii_program_folder 0 "abc.txt: OK" abc.txt "$abc"

finish
