#!/usr/bin/env bash
# zelko.h's ZelkoIsDigestText, built as C and as C++ at -Wall -Wextra
# -pedantic -Werror, against grep's reading of "32 hexadecimal digits and
# nothing else" on the texts that CheckMD5 reads leniently (a few of which
# match a file although they are no digest) and on random ones.
# Usage: tests/sdk/digest_text.sh INCLUDE_DIR WORK_DIR
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: $0 INCLUDE_DIR WORK_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
include=$(realpath "$1") work=$(fresh_folder "$2")
cd "$work"

{
  printf '%s\n' d41d8cd98f00b204e9800998ecf8427e D41D8CD98F00B204E9800998ECF8427E d41D8cd98F00b204E9800998ecf8427E \
    d41d8cd98fzzb204e9800998ecf8427e 'd41d8cd98f  b204e9800998ecf8427e' d41d8cd98f00b204e9800998ecf8427 \
    d41d8cd98f00b204e9800998ecf8427e0 ' d41d8cd98f00b204e9800998ecf8427e' 'd41d8cd98f00b204e9800998ecf8427e ' \
    0xd41d8cd98f00b204e9800998ecf842 d41d8cd98f00b204e9800998ecf8427g '' \
    da39a3ee5e6b4b0d3255bfef95601890afd80709 'd41d8cd98f00b204e9800998ecf8427e  file.iso'
  printf 'd41d8cd98f00b204e9800998ecf8427\xb0\n'
  printf 'd41d8cd98f00b204e9800998ecf8427e\r\n'
  # Random texts of 30 to 34 characters, hexadecimal digits in either case
  # with now and then one character that is none.
  od -An -v -tx1 -N 4000 /dev/urandom | tr -d ' \n' | LC_ALL=C awk -v seed="$RANDOM" '{
    srand(seed)
    for (at = 1; at + 34 <= length($0); at += 34) {
      text = substr($0, at, 30 + int(rand() * 5))
      if (rand() < 0.5) text = toupper(text)
      if (rand() < 0.3) { p = 1 + int(rand() * length(text)); text = substr(text, 1, p - 1) "g" substr(text, p + 1) }
      print text
    }
  }'
} > texts

LC_ALL=C grep -n -x -E '[0-9A-Fa-f]{32}' texts | cut -d: -f1 > digest_lines || true
expected=$(awk 'NR == FNR { digest[$1]; next } { print (FNR in digest) ? 1 : 0 }' digest_lines texts)
for language in c c++; do
  # shellcheck disable=SC2046
  if cc -x "$language" -Wall -Wextra -pedantic -Werror -I "$include" -o "digest_text_$language" "$here/digest_text.c" \
       $([ "$language" = c ] && echo -std=c99) 2> "build_$language.log"; then
    expect_equal "ZelkoIsDigestText as $language, beside grep -x -E, on $(wc -l < texts) texts" "$expected" \
      "$("./digest_text_$language" < texts)"
  else
    fail "digest_text.c does not build as $language:"; cat "build_$language.log"
  fi
done
finish
