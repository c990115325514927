#!/usr/bin/env bash
# zelko-check's options are the same set in --help (made from the tool's
# table), in the man page and in bash completion; the man page names the
# tool's version and passes mandoc's lint; completion offers numbers of
# jobs after -j and --jobs=.
# Usage: tests/zelko-check/options_documented.sh TOOL MAN-PAGE COMPLETION   (a native build)
set -euo pipefail
[ "$#" -eq 3 ] || { echo "usage: $0 TOOL MAN-PAGE COMPLETION" >&2; exit 2; }
man_page=$(realpath "$2") completion=$(realpath "$3")
source "$(dirname "$0")/harness.sh" "$1"

# One option a line, "--name" or "-x, --name", sorted.
"${tool[@]}" --help | sed -n 's/^ *\(-[a-z], \)\?\(--[a-z-]*\).*/\1\2/p' | sort > help.options
sed -n '/^\.SH OPTIONS/,/^\.SH/{/^\.TP/{n;p}}' "$man_page" | sed 's/\\-/-/g; s/"//g; s/ , */, /' |
  sed -n 's/^\.B[IR]\? \(-[a-z], \)\?\(--[a-z-]*\).*/\1\2/p' | sort > man.options
expect_equal "the man page lists the options of --help" "$(cat help.options)" "$(cat man.options)"

# Completion offers the long forms.
sed 's/^-[a-z], //' help.options | sort > help.long
bash -c 'source "$1"; compopt() { :; }; COMP_WORDS=(zelko-check --); COMP_CWORD=1; _zelko_check; printf "%s\n" "${COMPREPLY[@]}"' \
  - "$completion" | sed 's/=$//' | sort > completion.long
expect_equal "completion offers the long options of --help" "$(cat help.long)" "$(cat completion.long)"

completed() { # words of the command line, the last one being completed
  bash -c 'source "$1"; shift; compopt() { :; }; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _zelko_check
           printf "%s\n" "${COMPREPLY[@]}"' - "$completion" "$@" | head -n 2 | tr '\n' ' '
}
expect_equal "completion offers numbers after -j" "1 2 " "$(completed zelko-check -j '')"
expect_equal "completion offers numbers after --jobs=" "--jobs=1 --jobs=2 " "$(completed zelko-check --jobs=)"
expect_equal "completion offers numbers after --jobs =" "1 2 " "$(completed zelko-check --jobs = '')"

# "--=" is an abbreviation of every option: md5sum's come in its order.
possibilities() { "$@" --= 2>&1 | sed -n "1s/.*possibilities: //p" | tr ' ' '\n'; }
expect_equal "--= lists md5sum's options in md5sum's order, then the tool's own" "$(possibilities md5sum)" \
  "$(possibilities "${tool[@]}" | grep -vxE "'--(jobs|progress|no-progress|library)'")"

version=$("${tool[@]}" --version | sed -n '1s/.* //p')
expect_success "the man page names version $version" grep -q "^\.TH ZELKO-CHECK 1 [0-9-]* \"ZELKO $version\"" "$man_page"
if command -v mandoc > /dev/null; then
  expect_equal "mandoc -Tlint finds nothing" "" "$(mandoc -Tlint "$man_page" 2>&1)"
fi

finish
