#!/usr/bin/env bash
# The guide's .NET and Node.js hosts against the library just built:
# examples/Host.cs compiled with Mono's mcs and run by mono, and
# examples/host.js run by node with koffi, the FFI from npm, installed into
# WORK_DIR/node (once; later runs reuse it). Each verifies the same table of
# files (digests from md5sum): the right digest (0, its progress reaching
# 100%), a wrong one (1), a text that is no digest (2), an empty file and one
# of two chunks. A host whose tool is absent is skipped with a message.
# Usage: tests/sdk/managed_hosts.sh LIBRARY WORK_DIR   (LIBRARY: libzelko.so.0)
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: $0 LIBRARY WORK_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
examples=$here/../../examples
library=$(realpath "$1")
mkdir -p "$2"
work=$(realpath "$2")
files=$(fresh_folder "$work/files")

cd "$files"
printf 'abc' > abc
: > empty
head -c 1000000 /dev/urandom > two-chunks
digest() { md5sum < "$1" | cut -c1-32; }
cases=(
  "right digest|0|abc|$(digest abc)"
  "wrong digest|1|abc|$(digest empty)"
  "31 digits, no digest text|2|abc|$(digest abc | cut -c1-31)"
  "an empty file|0|empty|$(digest empty)"
  "two chunks|0|two-chunks|$(digest two-chunks)"
)
run_cases() { # host name, command...: each case through the host
  local host=$1 entry description expected file text status output
  shift
  for entry in "${cases[@]}"; do
    IFS='|' read -r description expected file text <<< "$entry"
    status=0
    output=$("$@" "$file" "$text" 2> "$work/stderr") || status=$?
    if [ "$expected" = 2 ]; then
      expect_equal "$host: $description" "2: " "$status: $output"
    elif [ "$expected" = 0 ]; then
      expect_equal "$host: $description, its progress at 100%" "0: $file: OK, yes" \
        "$status: $output, $(grep -q '100%' "$work/stderr" && echo yes || echo no)"
    else
      expect_equal "$host: $description" "1: $file: FAILED" "$status: $output"
    fi
  done
}

tried=0
if command -v mcs > /dev/null && command -v mono > /dev/null; then
  tried=1
  if mcs -nologo "-out:$work/Host.exe" "$examples/Host.cs" > "$work/mcs.log" 2>&1; then
    run_cases ".NET (Mono)" env "LD_LIBRARY_PATH=$(dirname "$library")" mono "$work/Host.exe"
  else
    fail ".NET: mcs"; cat "$work/mcs.log"
  fi
else
  echo "skipped: the .NET host (no mcs or mono: Debian's packages mono-mcs and mono-runtime)"
fi

if command -v node > /dev/null && command -v npm > /dev/null; then
  if [ -d "$work/node/node_modules/koffi" ] ||
     npm install --prefix "$work/node" --no-audit --no-fund --loglevel=error koffi@2 > "$work/npm.log" 2>&1; then
    tried=1
    run_cases "Node.js (koffi)" env "NODE_PATH=$work/node/node_modules" node "$examples/host.js" "$library"
  else
    echo "skipped: the Node.js host (npm could not install koffi:"; cat "$work/npm.log"; echo ")"
  fi
else
  echo "skipped: the Node.js host (no node or npm: Debian's packages nodejs and npm)"
fi

[ "$tried" = 1 ] || exit 77
finish
