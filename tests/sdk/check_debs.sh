#!/usr/bin/env bash
# Tests the Debian packages of a release folder as Debian and their users
# take them:
#   - each package's fields, control members and files, and lintian
#     --pedantic reporting no error and no warning;
#   - the three installed by dpkg into a scratch root: the tool runs from
#     there and verifies the release by the README's checksum commands;
#     the union checked with check_linux_tree.sh; dpkg -r leaves nothing;
#   - a downstream package built against libzelko-dev, whose dpkg-shlibdeps
#     gives libzelko0 (>= the version of CheckMD5) from libzelko0's symbols.
# Usage: tests/sdk/check_debs.sh RELEASE_DIR VERSION WORK_DIR
set -euo pipefail
[ "$#" -eq 3 ] || { echo "usage: $0 RELEASE_DIR VERSION WORK_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source_dir=$(cd "$here/../.." && pwd)
release=$(realpath "$1") version=$2 work=$(fresh_folder "$3")
export LC_ALL=C

debian_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
expect_equal "Debian changelog: the project's version" "$version" "${debian_version%-*}"
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=usr/lib/$multiarch
deb() { echo "$release/${1}_${debian_version}_$arch.deb"; }
packages=(libzelko0 libzelko-dev zelko-check)
debs=()
for package in "${packages[@]}"; do
  debs+=("$(deb "$package")")
  expect_equal "$package: built" yes "$([ -f "$(deb "$package")" ] && echo yes || echo no)"
done
[ "$failed" -eq 0 ] || { finish; exit 1; }

field() { dpkg-deb --field "$(deb "$1")" "$2"; }
# The package's files and links (path, or path -> target), sorted.
entries() {
  dpkg-deb --contents "$(deb "$1")" |
    awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6 ($7 == "->" ? " -> " $8 : "")}' | sort
}
listing() { # package, its files besides the documents
  { printf '%s\n' "${@:2}" "usr/share/doc/$1/changelog.Debian.gz" "usr/share/doc/$1/changelog.gz" \
      "usr/share/doc/$1/copyright" "usr/share/lintian/overrides/$1"; } | sort
}
expect_equal "libzelko0: files" \
  "$(listing libzelko0 "$libdir/libzelko.so.$version" "$libdir/libzelko.so.0 -> libzelko.so.$version")" \
  "$(entries libzelko0)"
expect_equal "libzelko-dev: files" \
  "$(listing libzelko-dev usr/include/zelko/zelko.h "$libdir/libzelko.so -> libzelko.so.0" "$libdir/libzelko.a" \
       "$libdir/pkgconfig/zelko.pc" "$libdir/cmake/zelko/zelko-config.cmake" \
       "$libdir/cmake/zelko/zelko-config-version.cmake" "$libdir/cmake/zelko/zelko-targets.cmake" \
       "$libdir/cmake/zelko/zelko-targets-relwithdebinfo.cmake")" \
  "$(entries libzelko-dev)"
expect_equal "zelko-check: files" \
  "$(listing zelko-check usr/bin/zelko-check usr/share/man/man1/zelko-check.1.gz \
       usr/share/bash-completion/completions/zelko-check)" \
  "$(entries zelko-check)"
expect_equal "libzelko0: fields" "libs optional same" \
  "$(field libzelko0 Section) $(field libzelko0 Priority) $(field libzelko0 Multi-Arch)"
expect_equal "libzelko0: depends on the C library" yes \
  "$(field libzelko0 Depends | grep -q '^libc6 ' && echo yes || echo no)"
expect_equal "libzelko-dev: fields" "libdevel optional same libzelko0 (= $debian_version)" \
  "$(field libzelko-dev Section) $(field libzelko-dev Priority) $(field libzelko-dev Multi-Arch) $(field libzelko-dev Depends)"
expect_equal "zelko-check: fields" "utils optional foreign" \
  "$(field zelko-check Section) $(field zelko-check Priority) $(field zelko-check Multi-Arch)"
expect_equal "zelko-check: depends on the library it loads" yes \
  "$(field zelko-check Depends | grep -q "^libzelko0 (= $debian_version)," && echo yes || echo no)"

# Control members: no maintainer scripts (ldconfig runs by trigger).
for package in "${packages[@]}"; do
  dpkg-deb --control "$(deb "$package")" "$work/control-$package"
  expected="control md5sums"
  [ "$package" != libzelko0 ] || expected="control md5sums shlibs symbols triggers"
  expect_equal "$package: control members" "$expected" "$(ls "$work/control-$package" | tr '\n' ' ' | sed 's/ $//')"
  expect_equal "$package: an extended description" yes \
    "$([ "$(field "$package" Description | wc -l)" -gt 3 ] && echo yes || echo no)"
  expect_equal "$package: Maintainer" "ZELKO developers <zelko-devel@zelko.example.org>" "$(field "$package" Maintainer)"
  expect_equal "$package: every entry owned by root" "root/root" \
    "$(dpkg-deb --contents "$(deb "$package")" | awk '{print $2}' | sort -u)"
  dpkg-deb -x "$(deb "$package")" "$work/unpacked-$package"
  expect_equal "$package: copyright in Debian's machine-readable format" \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$(head -n 1 "$work/unpacked-$package/usr/share/doc/$package/copyright")"
  expect_equal "$package: changelog.Debian.gz at $debian_version" "zelko ($debian_version) unstable; urgency=medium" \
    "$(zcat "$work/unpacked-$package/usr/share/doc/$package/changelog.Debian.gz" | head -n 1)"
done
expect_equal "libzelko0: ldconfig trigger" "activate-noawait ldconfig" \
  "$(grep -v '^#' "$work/control-libzelko0/triggers")"
expect_equal "libzelko0: shlibs" "libzelko 0 libzelko0 (>= $version)" "$(cat "$work/control-libzelko0/shlibs")"

lintian_output=$(lintian --pedantic --display-info --display-experimental --show-overrides "${debs[@]}" 2>&1 |
                 grep -v '^running with root privileges' || true)
echo "lintian --pedantic:"
sed 's/^/  /' <<<"$lintian_output"
expect_equal "lintian: no error or warning" "" "$(grep -E '^(E|W):' <<<"$lintian_output" || true)"

# A scratch root of dpkg's own.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root=(dpkg "--root=$root" --force-depends --log=/dev/null)
[ "$(id -u)" -eq 0 ] || dpkg_root+=(--force-not-root)
expect_success "dpkg --root: install the three packages" "${dpkg_root[@]}" -i "${debs[@]}"
expect_equal "dpkg --root: installed" "ii ii ii " \
  "$(dpkg-query "--admindir=$root/var/lib/dpkg" -W -f '${db:Status-Abbrev}' "${packages[@]}" | tr '\n' ' ')"

mkdir -p "$work/files"
printf 'abc' > "$work/files/abc"
expect_equal "the installed tool verifies a file" "$work/files/abc: OK" \
  "$(env -u LD_LIBRARY_PATH "$root/usr/bin/zelko-check" "$work/files/abc" 900150983cd24fb0d6963f7d28e17f72)"
expect_equal "the installed tool loads the installed library" "$root/$libdir/libzelko.so.0" \
  "$(env -u LD_LIBRARY_PATH LD_DEBUG=files "$root/usr/bin/zelko-check" "$work/files/abc" \
       900150983cd24fb0d6963f7d28e17f72 2>&1 | sed -n 's|.*file=\(/.*/libzelko[^ /]*\) \[[0-9]*\];.*|\1|p' |
     sort -u | xargs -r -d '\n' realpath -s)"
expect_equal "man zelko-check" "zelko-check - verify files against their MD5 digests" \
  "$(MANWIDTH=80 man -l "$root/usr/share/man/man1/zelko-check.1.gz" 2>/dev/null | sed -n '/^NAME/{n;s/^ *//;p}')"
expect_equal "bash completion: the options" "--check --ignore-missing" \
  "$(bash -c "source '$root/usr/share/bash-completion/completions/zelko-check'
              COMP_WORDS=(zelko-check --che); COMP_CWORD=1; _zelko_check; echo \"\${COMPREPLY[*]}\"
              COMP_WORDS=(zelko-check --ig); COMP_CWORD=1; _zelko_check; echo \"\${COMPREPLY[*]}\"" | tr '\n' ' ' | sed 's/ $//')"

# The README's commands that verify a release, run as printed, in the
# release folder, with the installed tool.
mapfile -t verify_commands < <(grep -E '^(sha256sum|zelko-check) -c (SHA256SUMS|MD5SUMS)$' "$source_dir/README.md")
expect_equal "README: the release's verifying commands" "sha256sum -c SHA256SUMS zelko-check -c MD5SUMS" "${verify_commands[*]}"
release_files=$(ls "$release" | grep -v -x -E 'SHA256SUMS|MD5SUMS' | sed 's/$/: OK/')
for command in "${verify_commands[@]}"; do
  expect_equal "in the release folder: $command" "$release_files" \
    "$(cd "$release" && PATH=$root/usr/bin:$PATH bash -c "$command")"
done

# pkg-config takes the scratch root for the system's: its folders in full.
# pkgconf prefixes a sysroot whose path holds a space twice, so it reads the
# root through a link without one.
link_dir=$(mktemp -d)
trap 'rm -rf "$link_dir"' EXIT
sysroot=$link_dir/root
ln -s "$root" "$sysroot"
expect_success "the installed packages as an SDK" env "PKG_CONFIG_SYSROOT_DIR=$sysroot" PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 \
  PKG_CONFIG_ALLOW_SYSTEM_LIBS=1 "$here/check_linux_tree.sh" "$root/usr" "$version" "$source_dir/build" \
  "$work/tree-checks"

# Debian's pkg-config file: nothing but -lzelko for the system's prefix.
pkg_config_deb() { PKG_CONFIG_PATH=$root/$libdir/pkgconfig pkg-config "$@" zelko; }
expect_equal "zelko.pc: --cflags, --libs" "|-lzelko" "$(pkg_config_deb --cflags | sed 's/ *$//')|$(pkg_config_deb --libs | sed 's/ *$//')"

# A downstream package, linked against the installed libzelko-dev.
downstream=$work/downstream
mkdir -p "$downstream/debian/zelko-consumer/DEBIAN" "$downstream/debian/zelko-consumer/usr/bin"
printf '%s\n' "Source: zelko-consumer" "Maintainer: ZELKO developers <zelko-devel@zelko.example.org>" "" \
  "Package: zelko-consumer" "Architecture: any" 'Depends: ${shlibs:Depends}' "Description: test" " test" \
  > "$downstream/debian/control"
# shellcheck disable=SC2046 # pkg-config's flags are words
cc -Wall -Wextra -Werror -o "$downstream/debian/zelko-consumer/usr/bin/consumer" \
  "$source_dir/tests/sdk/consumer/consumer.c" \
  $(PKG_CONFIG_SYSROOT_DIR=$sysroot PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_ALLOW_SYSTEM_LIBS=1 \
      pkg_config_deb --cflags --libs)
# dpkg-shlibdeps finds the library and its symbols file in libzelko0 as
# unpacked with its control members.
dpkg-deb --raw-extract "$(deb libzelko0)" "$work/libzelko0-raw"
expect_equal "downstream: dpkg-shlibdeps gives libzelko0 (>= $version)" "libzelko0 (>= $version)" \
  "$(cd "$downstream" && dpkg-shlibdeps -O -S"$work/libzelko0-raw" debian/zelko-consumer/usr/bin/consumer 2>&1 |
     sed -n 's/^shlibs:Depends=//p' | tr ',' '\n' | sed 's/^ *//' | grep '^libzelko' || true)"

expect_success "dpkg --root: remove the three packages" "${dpkg_root[@]}" -r "${packages[@]}"
expect_equal "dpkg --root: nothing of them is left" "" \
  "$(dpkg-query "--admindir=$root/var/lib/dpkg" -W -f '${db:Status-Abbrev}' "${packages[@]}" 2>/dev/null | tr -d ' \n';
     find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" -not -path "$root/var/lib/dpkg*")"

finish
