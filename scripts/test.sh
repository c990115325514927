#!/usr/bin/env bash
# Installs what the build needs, builds both presets and runs all their tests:
# native (libzelko.so, unit tests) and win32 (ZELKO.dll under wine).
# Usage: scripts/test.sh
set -euo pipefail
[ "$#" -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
cd "$(dirname "$0")/.."

scripts/install-deps.sh
for preset in native win32; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
