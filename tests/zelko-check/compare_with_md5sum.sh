#!/usr/bin/env bash
# zelko-check beside md5sum -c: for each case of the table, both run on the
# same files, lists and options, and their standard output, standard error
# (md5sum's name replaced by the tool's) and exit status must be equal.
# Usage: tests/zelko-check/compare_with_md5sum.sh TOOL [TOOL-ARGUMENT...]
#   e.g. build/native/zelko-check, or cmake/wine-run.sh build/win32/zelko-check.exe
set -euo pipefail
source "$(dirname "$0")/harness.sh"
export LC_ALL=C.UTF-8

e=d41d8cd98f00b204e9800998ecf8427e   # MD5 of nothing
nl=$'\n' tab=$'\t'
# Helpers for the set-up column; each case starts in an empty folder.
put() { printf '%b' "$2" > "$1"; }     # file, content with \n-style escapes
sums() { md5sum "$@"; }                # md5sum's own lines for the files

# Runs a command with its standard input from a file (FILE+N: N bytes into
# it), /dev/null or closed, and its output to out (or /dev/full, or closed)
# and err, or both to err in the order written (merged).
run() { # input, output, command...
  local input=$1; shift
  case "$input" in
    '') send_output "$@" < /dev/null ;;
    closed) send_output "$@" <&- ;;
    *+*) { dd bs="${input#*+}" count=1 of=/dev/null status=none; send_output "$@"; } < "${input%+*}" ;;
    *) send_output "$@" < "$input" ;;
  esac
}
send_output() { # output, command...
  local output=$1; shift
  case "$output" in
    '') "$@" > out 2> err ;;
    full) "$@" > /dev/full 2> err ;;
    closed) "$@" >&- 2> err ;;
    merged) "$@" > err 2>&1 ;;
  esac
}
# Windows programs end their lines with CR LF.
unix_lines() { sed 's/\r$//' "$1" 2> /dev/null || true; }

# name ~ where (all, or posix for names that Windows cannot hold and for
# descriptors that wine does not pass on as files) ~ set-up (which may
# export POSIXLY_CORRECT) ~ standard input (a file, FILE+N, or closed) ~
# standard output (full, closed, or merged) ~ arguments
table() {
  cat <<'TABLE'
check_1 ~ all ~ put f ''; put f.md5 "$e  f\n" ~~~ -c f.md5
check_windows_line_ends ~ all ~ put f ''; put f.md5 "$e  f\r\n" ~~~ --check f.md5
strict_blank_line ~ all ~ put f ''; put f.md5 "$e  f\n\n" ~~~ --check --strict f.md5
strict_improper_first ~ all ~ put f ''; put in.md5 "ERR\n$e  f\n" ~~~ --check --strict in.md5
status_mismatch ~ all ~ put f foo; put f.md5 "$e  f\n" ~~~ --check --status f.md5
quiet_match ~ all ~ put f ''; put f.md5 "$e  f\n" ~~~ --check --quiet f.md5
quiet_mismatch ~ all ~ put f foo; put f.md5 "$e  f\n" ~~~ --check --quiet f.md5
multifail ~ all ~ put f foo; put f.md5 "$e  f\n$e  f\ninvalid\n" ~~~ --check f.md5
multifail_warn ~ all ~ put f foo; put f.md5 "$e  f\n$e  f\ninvalid\n" ~~~ --check --warn f.md5
sha1_tag_refused ~ all ~ put f ''; put f.sha1 "SHA1 (f) = $e\n" ~~~ --check f.sha1
bsd_tag ~ all ~ put f ''; put f.md5 "MD5 (f) = $e\n" ~~~ --check f.md5
bsd_tag_status ~ all ~ put f bar; put f.md5 "MD5 (f) = $e\n" ~~~ --check --status f.md5
openssl_sha1_refused ~ all ~ put f ''; put f.sha1 "SHA1(f)= $e\n" ~~~ --check f.sha1
openssl_form ~ all ~ put f ''; put f.md5 "MD5(f)= $e\n" ~~~ --check f.md5
openssl_form_status ~ all ~ put f bar; put f.md5 "MD5(f)= $e\n" ~~~ --check --status f.md5
ignore_missing ~ all ~ put f ''; put f.md5 "$e  f\n$e  f.missing\n" ~~~ --check --ignore-missing f.md5
ignore_missing_quiet ~ all ~ put f ''; put f.md5 "$e  missing/f\n$e  f\n" ~~~ --check --quiet --ignore-missing f.md5
ignore_missing_without_check ~ all ~ put f '' ~~~ --ignore-missing f
ignore_missing_none_verified ~ all ~ put f.md5 "$e  missing\n" ~~~ --check --ignore-missing f.md5
ignore_missing_digest_00 ~ all ~ put f 9t; put f.md5 "006999e6df389641adf1fa3a74801d9d  f\n" ~~~ --check --ignore-missing f.md5
ignore_missing_names_windows_refuses ~ all ~ put f ''; put f.md5 "$e  f\n$e  a*b\n$e  q?\n$e  a<b\n$e  a|b\n" ~~~ --check --ignore-missing f.md5
bsd_tag_cut_short ~ all ~ put z 'MD5 (' ~~~ --check z
nul_in_digest ~ all ~ printf '%032d  h\n' 0 | tr 0 '\0' > h ~~~ --check h
reversed_form ~ posix ~ for i in a ' b' '*c' dd ' '; do echo "$i" > "$i"; sums "$i"; done | sed 's/  / /' > check.md5 ~~~ --strict -c check.md5
standard_form ~ posix ~ for i in a ' b' '*c' dd ' '; do echo "$i" > "$i"; sums "$i"; done > check.md5sum ~~~ --strict -c check.md5sum
reversed_form_in_second_list ~ all ~ put a 'a\n'; sums a > one.md5; sums a | sed 's/  / /' > two.md5 ~~~ -c one.md5 two.md5
reversed_form_portable ~ all ~ for i in a ' b' dd; do echo "$i" > "$i"; sums "$i"; done | sed 's/  / /' > check.md5 ~~~ --strict -c check.md5
gpg_header_line ~ posix ~ for i in a ' b' '*c' dd ' '; do echo "$i" > "$i"; done; { echo '____not_all_hex_so_no_match_____ blah'; sums a ' b' '*c' dd ' '; } > check2.md5sum ~~~ -c check2.md5sum
reversed_after_first_skipped ~ posix ~ for i in a ' b' '*c' dd ' '; do echo "$i" > "$i"; sums "$i"; done | sed 's/  / /' | tail -n+2 > tail.md5 ~ tail.md5 ~~ --strict -c
tag_with_check ~ all ~~~~ --tag --check /dev/null
tag_with_text ~ all ~~~~ --tag --text /dev/null
binary_with_check ~ all ~ put f ''; sums f > f.md5 ~~~ -c -b f.md5
text_with_check ~ all ~ put f ''; sums f > f.md5 ~~~ --text -c f.md5
zero_with_check ~ all ~ put f ''; sums f > f.md5 ~~~ -cz f.md5
tagged_escapes ~ posix ~ for i in 'a\b' 'a\' "a${nl}b" "a${tab}b"; do : > "$i"; md5sum --tag "$i"; done > check.md5 ~~~ --strict -c check.md5
newline_in_name ~ posix ~ : > "a${nl}b"; sums "a${nl}b" > n.md5 ~~~ -c n.md5
newline_in_name_status ~ posix ~ : > "a${nl}b"; sums "a${nl}b" > n.md5; echo x > "a${nl}b" ~~~ -c --status n.md5
newline_in_name_mismatch ~ posix ~ echo x > "a${nl}b"; put n.md5 "\\\\$e  a\\\\nb\n" ~~~ -c n.md5
carriage_return_escape ~ posix ~ : > "a${nl}b"; : > "c"$'\r'"d"; put r.md5 "\\\\$e  c\\\\rd\n\\\\$e  a\\\\nb\\\\r\n" ~~~ -c r.md5
backslash_escape ~ posix ~ : > 'a\b'; sums 'a\b' > b.md5 ~~~ -c b.md5
bad_escape ~ all ~ put f ''; put f.md5 "\\\\$e  f\\\\t\n\\\\$e  f\\\\\n" ~~~ -c f.md5
blanks_and_backslash_before_line ~ all ~ put input abc; sums input | sed 's/^/ \\/' > sums.md5 ~~~ --strict -c sums.md5
signed_list ~ all ~ put input abc; { printf -- '-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA384\n\n# ignored comment\n'; sums input; printf -- '-----BEGIN PGP SIGNATURE-----\n\nMD5+BCAAdFiEEjFummQvbJuGfKhqAEWGuaUVxmjkFAmCDId0ACgkQEWGuaUVx\n=AWU7\n-----END PGP SIGNATURE-----\n'; } > signed.md5 ~~~ --check signed.md5
mixed ~ all ~ put small 'hello\n'; : > empty; put corrupted 0123456789; sums small empty corrupted > m.md5; echo x >> corrupted; { echo "$e  missing"; echo '# a comment'; echo; echo 'not a checksum line'; echo "${e%?}  short"; md5sum --tag small; echo "$e *empty"; echo "${e^^}  empty"; } >> m.md5 ~~~ -c m.md5
mixed_warn_then_quiet ~ all ~ put small 'hello\n'; sums small > m.md5; echo junk >> m.md5; echo "$e  small" >> m.md5 ~~~ -c --warn --quiet m.md5
quiet_then_status ~ all ~ put small 'hello\n'; sums small > m.md5; echo junk >> m.md5; echo "$e  small" >> m.md5 ~~~ -c --quiet --status m.md5
status_then_warn ~ all ~ put small 'hello\n'; sums small > m.md5; echo junk >> m.md5; echo "$e  small" >> m.md5 ~~~ -c --status -w m.md5
warn_then_status ~ all ~ put small 'hello\n'; sums small > m.md5; echo junk >> m.md5; echo "$e  small" >> m.md5 ~~~ -cw --status m.md5
abbreviations ~ all ~ put small 'hello\n'; sums small > m.md5; echo junk >> m.md5 ~~~ --ch --stat --str m.md5
abbreviation_ambiguous ~ all ~~~~ --s -c x
abbreviation_ambiguous_with_argument ~ all ~~~~ --s=1 -c x
abbreviation_ambiguous_tag_text ~ all ~~~~ -c --t x
unrecognized_option ~ all ~~~~ -c --frob=x x
option_takes_no_argument ~ all ~~~~ --check=yes x
invalid_short_option ~ all ~~~~ -cx list
options_after_operands ~ all ~ put f ''; sums f > f.md5 ~~~ f.md5 -c --quiet
options_after_operands_posixly_correct ~ all ~ put f foo; put f.md5 "$e  f\n"; export POSIXLY_CORRECT=1 ~~~ -c f.md5 --quiet --status
operand_dash_posixly_correct ~ all ~ put f ''; sums f > f.md5; export POSIXLY_CORRECT=1 ~ f.md5 ~~ -c - --status
empty_and_blank_names ~ all ~ put f ''; put l.md5 "MD5 () = $e\n$e   \n$e  f\n" ~~~ -c l.md5
empty_and_blank_names_ignore_missing ~ all ~ put f ''; put l.md5 "MD5 () = $e\n$e   \n$e  f\n" ~~~ -c --ignore-missing l.md5
component_too_long ~ all ~ put f ''; put l.md5 "$e  $(printf 'a%.0s' {1..300})\n$e  f\n" ~~~ -c l.md5
component_too_long_ignore_missing ~ all ~ put f ''; put l.md5 "$e  $(printf 'a%.0s' {1..300})\n$e  f\n" ~~~ -c --ignore-missing l.md5
double_dash ~ all ~ put ./-q ''; sums -- -q > f.md5 ~~~ -c -- f.md5
status_without_check_list ~ all ~~~~ --status -c
warn_without_check ~ all ~ put f '' ~~~ --warn f
strict_without_check ~ all ~ put f '' ~~~ --strict f
empty_file_and_big_file ~ all ~ : > empty; head -c 33554433 /dev/zero > big; sums empty big > f.md5 ~~~ -c f.md5
directory_entry ~ all ~ mkdir folder; put f.md5 "$e  folder\n" ~~~ -c f.md5
subfolder_entry ~ all ~ mkdir sub; put sub/nested 'x\n'; sums sub/nested > f.md5 ~~~ -c f.md5
missing_list ~ all ~~~~ -c no-such-list.md5
missing_list_quoted ~ all ~~~~ -c 'no such list.md5'
list_is_a_directory ~ all ~ mkdir dir ~~~ -c dir
no_proper_line_quoted ~ all ~ put 'my list' 'just words\n' ~~~ -c 'my list'
two_lists ~ all ~ put f ''; sums f > a.md5; put b.md5 "$e  gone\n" ~~~ -c a.md5 b.md5
standard_input_list ~ all ~ put f ''; sums f > f.md5 ~ f.md5 ~~ -c
standard_input_dash ~ all ~ put f ''; sums f > f.md5 ~ f.md5 ~~ -c -
standard_input_no_line ~ all ~~~~ -c
dash_in_list_from_standard_input ~ all ~ put f ''; { sums f; echo "$e  -"; } > f.md5 ~ f.md5 ~~ -c
dash_entry_reads_standard_input ~ posix ~ put f ''; put f.md5 "$e  -\n" ~ f ~~ -c f.md5
closed_standard_input ~ posix ~~ closed ~~ -c
closed_standard_input_dash_entry ~ posix ~ put L0 "$e  -\n" ~ closed ~~ -c L0
closed_standard_input_dash_entry_and_list ~ posix ~ put L0 "$e  -\n" ~ closed ~~ -c L0 -
dash_entries_read_on ~ posix ~ put f abc; { sums f; sums f; echo "$e  -"; } | sed 's/  f$/  -/' > L ~ f ~~ -c L
dash_entry_at_an_offset ~ posix ~ put g xxabc; put f abc; { sums f; echo "$e  -"; } | sed 's/  f$/  -/' > L ~ g+2 ~~ -c L
dash_entry_then_standard_input_list ~ posix ~ put f ''; sums f > s.md5; md5sum < s.md5 > L0 ~ s.md5 ~~ -c L0 -
dash_entry_between_files ~ posix ~ put f abc; put h x; { sums h; sums f | sed 's/  f$/  -/'; sums h; echo "$e  -"; } > L ~ f ~~ -c L
closed_standard_input_dash ~ posix ~~ closed ~~ -c -
merged_output_order ~ all ~ put a ''; put b foo; put l.md5 "$e  a\n$e  missing\n$e  b\nbad\n$e  a\n$e  gone/x\n$e  a\n" ~~ merged ~ -c l.md5
write_error_full_disk ~ all ~ put f ''; sums f > f.md5 ~~ full ~ -c f.md5
write_error_closed_output ~ posix ~ put f ''; sums f > f.md5 ~~ closed ~ -c f.md5
closed_output_nothing_written ~ posix ~ put f ''; sums f > f.md5 ~~ closed ~ -c --status f.md5
quoted_missing_names ~ posix ~ for n in 'a b' "it's" "it's a:b" a:b '#x' 'x#' 'a\b' café "bad"$'\xff' "t${tab}x" 'q?' '{' @x "it's\\"; do echo "$e  $n"; done > l.md5 ~~~ -c l.md5
quoted_apostrophe_and_escapes ~ all ~ for n in "it's"$'\001' "a'b"$'\t' $'\001'"a'b"$'\001' "it's"$'\001'"x'y" $'\001'"'"$'\001' "'"$'\001'; do echo "$e  $n"; done > l.md5 ~~~ -c l.md5
quoted_missing_names_portable ~ all ~ for n in 'a b' "it's" '#x' 'x#' café файл.txt 日本.txt '{' @x; do echo "$e  $n"; done > l.md5 ~~~ -c l.md5
list_named_in_utf8_without_a_line ~ posix ~ put café.md5 'no line\n' ~~~ -c café.md5
utf8_names ~ all ~ for n in café.txt файл.txt 日本.txt; do echo "$n" > "$n"; done; sums café.txt файл.txt 日本.txt > u.md5 ~~~ -c u.md5
TABLE
}

while IFS='~' read -r name where setup input output arguments; do
  name=${name% } where=${where# } where=${where% } input=${input// /} output=${output// /}
  if [ "$where" = posix ] && [ "$windows" = 1 ]; then
    continue
  fi
  mkdir "$name" && cd "$name"
  unset POSIXLY_CORRECT
  eval "$setup"
  eval "set -- $arguments"
  md5sum_status=0 tool_status=0
  run "$input" "$output" md5sum "$@" || md5sum_status=$?
  sed 's/^md5sum:/zelko-check:/; s/Try '\''md5sum --help'\''/Try '\''zelko-check --help'\''/' err > expected.err
  mv out expected.out 2> /dev/null || : > expected.out
  run "$input" "$output" "${tool[@]}" "$@" || tool_status=$?
  unix_lines err > actual.err
  unix_lines out > actual.out
  if [ "$md5sum_status" -eq "$tool_status" ] && cmp -s expected.out actual.out && cmp -s expected.err actual.err; then
    pass "$name"
  else
    fail "$name (md5sum status $md5sum_status, zelko-check $tool_status)"
    diff expected.out actual.out || true
    diff expected.err actual.err || true
  fi
  cd "$work"
done < <(table)

finish
