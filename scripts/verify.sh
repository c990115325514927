#!/usr/bin/env bash
# The main job: verifies files through the real ZELKO.dll under wine, with
# zelko-check.exe. Installs what it needs and builds first.
# Usage: scripts/verify.sh                 show the built-in sample
#        scripts/verify.sh ARGUMENT...     run zelko-check.exe ARGUMENT...
#                                          e.g. -c downloads.md5, or FILE DIGEST
# Works from any folder; paths in the arguments are relative to it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
# The presets are found in the top folder of the tree.
(cd "$root" && cmake --preset win32 > /dev/null && cmake --build --preset win32 --target zelko-check > /dev/null)

build="$root/build/win32"
tool=("$root/cmake/wine-run.sh" "$build/zelko-check.exe")

if [ "$#" -gt 0 ]; then
  exec "${tool[@]}" "$@"
fi

echo "ZELKO.dll:       $build/ZELKO.dll"
echo "zelko-check.exe: $build/zelko-check.exe"

sample="$build/sample"
rm -rf "$sample"
mkdir -p "$sample"
cd "$sample"
printf 'ZELKO sample: a small text file.\n' > readme.txt
head -c 200000 /dev/urandom > photo.jpg
head -c 50000000 /dev/urandom > installer.iso
cp installer.iso installer-copy.iso
md5sum readme.txt photo.jpg installer.iso installer-copy.iso > SAMPLE.md5

echo
echo "== The sample's check list, written by md5sum ($sample/SAMPLE.md5):"
cat SAMPLE.md5
# Runs zelko-check.exe -c SAMPLE.md5 and expects the exit status given.
demo() { # title, expected status
  echo
  echo "== $1"
  local status=0
  "${tool[@]}" -c SAMPLE.md5 || status=$?
  echo "exit status: $status"
  [ "$status" -eq "$2" ] || { echo "expected exit status $2" >&2; exit 1; }
}

demo "zelko-check.exe -c SAMPLE.md5" 0
printf '\xff' | dd of=installer-copy.iso bs=1 seek=25000000 conv=notrunc status=none
demo "One byte of installer-copy.iso changed; zelko-check.exe -c SAMPLE.md5 again" 1
echo
echo "Verify your own files: scripts/verify.sh -c LIST.md5, or scripts/verify.sh FILE DIGEST"
