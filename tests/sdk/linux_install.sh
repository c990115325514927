#!/usr/bin/env bash
# The native SDK as a Linux user takes it: builds the library and the tool
# alone, with GoogleTest, Google Benchmark and OpenSSL hidden from CMake,
# installs them, moves the installed tree elsewhere and checks the moved
# tree with check_linux_tree.sh, and what it holds in share. Both prefixes'
# paths hold a space, which the consumers' flags must keep.
# Usage: tests/sdk/linux_install.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
[ "$#" -eq 3 ] || { echo "usage: $0 SOURCE_DIR WORK_DIR VERSION" >&2; exit 2; }
source "$(dirname "$0")/checks.sh"
source_dir=$(realpath "$1") work=$(fresh_folder "$2") version=$3
build=$work/build
cmake -S "$source_dir" -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DZELKO_BUILD_BENCHMARKS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON > "$work/configure.log"
cmake --build "$build" > "$work/build.log"
cmake --install "$build" --prefix "$work/first prefix" > "$work/install.log"
mv "$work/first prefix" "$work/moved tree"
"$source_dir/tests/sdk/check_linux_tree.sh" "$work/moved tree" "$version" "$build" "$work/checks" || fail "the moved tree"

expect_equal "share: manual page, bash completion, license" \
  "share/bash-completion/completions/zelko-check share/doc/zelko/copyright share/man/man1/zelko-check.1" \
  "$(cd "$work/moved tree" && find share -type f | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
expect_equal "license" yes "$(cmp -s "$source_dir/LICENSE" "$work/moved tree/share/doc/zelko/copyright" && echo yes)"
finish

