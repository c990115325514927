#!/usr/bin/env bash
# The images as the release takes them: installs the build's Binaries
# component (where the strip dates what it writes with SOURCE_DATE_EPOCH,
# set here as a release sets it) and checks that each installed image still
# carries what every image carries (the build's own images are checked in
# full elsewhere).
# Usage: tests/windows/check_installed_images.sh BUILD_DIR WORK_DIR
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: $0 BUILD_DIR WORK_DIR" >&2; exit 2; }
build=$1 work=$2
here=$(dirname "$0")

rm -rf "$work"
SOURCE_DATE_EPOCH=1700000000 cmake --install "$build" --component Binaries --prefix "$work" > /dev/null
status=0
for image in ZELKO.dll zelko-check.exe zelko-verify.exe; do
  "$here/../check_dll_layout.sh" --image "$work/bin/$image" || status=1
done
exit "$status"
