#!/usr/bin/env bash
# Installs what the build needs, builds and runs all the tests:
#   native    libzelko.so: unit, robustness, tool and fuzz-corpus tests
#   win32     ZELKO.dll under wine, loaded by cross-built test hosts
#   win64     the 64-bit ZELKO.dll and the same hosts under 64-bit wine
#   sanitize  the native tests under AddressSanitizer and UBSan
#   tsan      the native tests under ThreadSanitizer
# then the native tests under valgrind, the 5 GiB sparse-file check, and
# the release packages (scripts/package.sh).
# Usage: scripts/test.sh
set -euo pipefail
[ "$#" -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
cd "$(dirname "$0")/.."

scripts/install-deps.sh
for preset in native win32 win64 sanitize tsan; do
  echo "== preset $preset"
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
echo "== valgrind"
tests/run_valgrind.sh build/native
echo "== 5 GiB + 1 byte"
tests/large_file.sh
echo "== release packages"
scripts/package.sh
