#!/usr/bin/env bash
# Checks an installed Linux SDK tree (a moved cmake --install prefix, or
# the /usr where the Debian packages were installed):
#   - the library's folder is lib, or lib/<multiarch triple> for /usr; the
#     layout there and in bin and include, the SONAME and symbolic links
#     are the usual ones, the binaries are stripped, and no installed file
#     names the build folder (what lies in share is the callers' to check);
#   - the tool runs from the tree with no environment variable;
#   - a consumer builds with find_package(zelko), one with pkg-config, one
#     with CMake's pkg_check_modules, and one with libzelko.a through
#     pkg-config --static, and each verifies a file; a newer major version
#     is refused. TREE's path may hold a space.
# Usage: tests/sdk/check_linux_tree.sh TREE VERSION BUILD_PATH WORK_DIR
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 TREE VERSION BUILD_PATH WORK_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source_dir=$(cd "$here/../.." && pwd)
tree=$(realpath "$1") version=$2 build=$3 work=$(fresh_folder "$4")
major=${version%%.*}
libdir=lib
[ ! -d "$tree/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" ] || libdir=lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# The exported targets' per-configuration file is named for the build type.
expect_equal "installed files" \
  "bin/zelko-check include/zelko/zelko.h $libdir/cmake/zelko/zelko-config-version.cmake $libdir/cmake/zelko/zelko-config.cmake $libdir/cmake/zelko/zelko-targets-CONFIGURATION.cmake $libdir/cmake/zelko/zelko-targets.cmake $libdir/libzelko.a $libdir/libzelko.so $libdir/libzelko.so.$major $libdir/libzelko.so.$version $libdir/pkgconfig/zelko.pc" \
  "$(cd "$tree" && find bin include lib \( -type f -o -type l \) | sed 's|zelko-targets-[a-z]*\.cmake|zelko-targets-CONFIGURATION.cmake|' |
     LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
expect_equal "libzelko.so -> libzelko.so.$major -> libzelko.so.$version" "libzelko.so.$major libzelko.so.$version" \
  "$(readlink "$tree/$libdir/libzelko.so") $(readlink "$tree/$libdir/libzelko.so.$major")"
expect_equal "SONAME" "libzelko.so.$major" \
  "$(readelf -d "$tree/$libdir/libzelko.so.$version" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')"
for binary in bin/zelko-check "$libdir/libzelko.so.$version"; do
  expect_equal "$binary: stripped" "" \
    "$(readelf -S --wide "$tree/$binary" | grep -o -E '\.(debug_[a-z_]*|symtab)' | sort -u | tr '\n' ' ')"
done
expect_equal "no installed file names the build folder" "" "$(grep -r -l -F "$build" "$tree" || true)"

printf 'abc' > "$work/abc"
digest=900150983cd24fb0d6963f7d28e17f72
expect_equal "the moved tree's tool, with no environment variable" "$work/abc: OK" \
  "$(env -u LD_LIBRARY_PATH "$tree/bin/zelko-check" "$work/abc" "$digest")"
expect_equal "zelko-check --version" "zelko-check (ZELKO) $version" \
  "$("$tree/bin/zelko-check" --version | head -n 1)"

consumer_expect() { # description, program
  local status=0 output
  output=$("$2" "$work/abc" "$digest") || status=$?
  expect_equal "$1" "0: ZELKO $version: $work/abc: OK after 1 progress calls" "$status: $output"
}
cmake -S "$source_dir/tests/sdk/consumer" -B "$work/cmake-consumer" -G Ninja \
  "-DCMAKE_PREFIX_PATH=$tree" "-DZELKO_REQUIRED_VERSION=$version" > "$work/cmake-consumer.log"
cmake --build "$work/cmake-consumer" >> "$work/cmake-consumer.log"
consumer_expect "find_package(zelko $version) consumer" "$work/cmake-consumer/consumer"
expect_equal "find_package(zelko $((major + 1))) refused" refused \
  "$(cmake -S "$source_dir/tests/sdk/consumer" -B "$work/cmake-newer" -G Ninja "-DCMAKE_PREFIX_PATH=$tree" \
       "-DZELKO_REQUIRED_VERSION=$((major + 1))" > "$work/cmake-newer.log" 2>&1 || echo refused)"

export PKG_CONFIG_PATH=$tree/$libdir/pkgconfig
expect_equal "pkg-config --modversion zelko" "$version" "$(pkg-config --modversion zelko)"
# pkg-config quotes what it prints for a shell to read again, as make's
# recipes and CMake's FindPkgConfig do: a space in the tree's path is one.
consumer_cc() { # output, then the flags as pkg-config prints them
  eval "cc -Wall -Wextra -Werror -o \"\$1\" \"\$source_dir/tests/sdk/consumer/consumer.c\" $2"
}
consumer_cc "$work/pkg-config-consumer" \
  "$(pkg-config --cflags --libs zelko) -Wl,-rpath,$(pkg-config --variable=libdir zelko)"
consumer_expect "pkg-config --cflags --libs zelko consumer" "$work/pkg-config-consumer"
cmake -S "$source_dir/tests/sdk/consumer" -B "$work/cmake-pkg-config-consumer" -G Ninja \
  -DZELKO_THROUGH_PKG_CONFIG=ON "-DZELKO_REQUIRED_VERSION=$version" > "$work/cmake-pkg-config-consumer.log"
cmake --build "$work/cmake-pkg-config-consumer" >> "$work/cmake-pkg-config-consumer.log"
consumer_expect "pkg_check_modules(zelko) consumer" "$work/cmake-pkg-config-consumer/consumer"
consumer_cc "$work/static-consumer" \
  "$(pkg-config --cflags zelko) -Wl,-Bstatic $(pkg-config --static --libs zelko) -Wl,-Bdynamic"
consumer_expect "pkg-config --static consumer, with libzelko.a" "$work/static-consumer"
expect_equal "the static consumer needs no libzelko.so" "" \
  "$(readelf -d "$work/static-consumer" | grep -o 'libzelko[^]]*' || true)"

finish
