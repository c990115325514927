#!/usr/bin/env bash
# Installs a build into a fresh prefix, as a user's cmake --install does.
# Usage: tests/sdk/install_tree.sh BUILD_DIR PREFIX
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: $0 BUILD_DIR PREFIX" >&2; exit 2; }
rm -rf "$2"
cmake --install "$1" --prefix "$2"
