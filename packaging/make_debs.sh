#!/usr/bin/env bash
# Makes the Debian packages from a native build configured for the prefix
# /usr (so that the library lies in the multiarch folder), with Debian's own
# tools, from the files of debian/ (whose debian/rules builds the same
# packages with debhelper):
#   libzelko0      the shared library          (install component Runtime)
#   libzelko-dev   header, .so link, libzelko.a, CMake and pkg-config files
#                                               (Development)
#   zelko-check    the tool, its manual page and bash completion (Tool)
# Each is stripped as Debian strips, carries the machine-readable copyright
# and both changelogs, gets its control file from dpkg-gencontrol (Depends
# from dpkg-shlibdeps), and libzelko0 its symbols (checked against the
# library by dpkg-gensymbols), shlibs and ldconfig trigger; dpkg-deb builds
# them owned by root, every date SOURCE_DATE_EPOCH, so that the same build
# gives the same bytes.
# Usage: packaging/make_debs.sh BUILD_DIR OUT_DIR   (SOURCE_DATE_EPOCH set)
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: $0 BUILD_DIR OUT_DIR" >&2; exit 2; }
: "${SOURCE_DATE_EPOCH:?$0: SOURCE_DATE_EPOCH must be set}"
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=$(realpath "$1") out=$(mkdir -p "$2" && realpath "$2")

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
[ "$(cached CMAKE_INSTALL_PREFIX)" = /usr ] ||
  { echo "$0: $build is not configured for the prefix /usr" >&2; exit 1; }
work=$build/debian-packages
rm -rf "$work"
mkdir -p "$work/debian"
cp "$source_dir/debian/control" "$source_dir/debian/changelog" "$work/debian/"
cd "$work"
version=$(dpkg-parsechangelog -S Version)
[ "${version%-*}" = "$(cached CMAKE_PROJECT_VERSION)" ] || {
  echo "$0: debian/changelog is at $version, the project at $(cached CMAKE_PROJECT_VERSION)" >&2; exit 1; }
arch=$(dpkg --print-architecture)
export LC_ALL=C

# stage PACKAGE COMPONENT: the package's files under debian/PACKAGE.
stage() {
  local root=debian/$1
  DESTDIR=$work/$root cmake --install "$build" --prefix /usr --component "$2" > /dev/null
  local docs=$root/usr/share/doc/$1
  mkdir -p "$docs"
  cp "$source_dir/debian/copyright" "$docs/copyright"
  gzip -9n < "$source_dir/debian/changelog" > "$docs/changelog.Debian.gz"
  gzip -9n < "$source_dir/CHANGELOG.md" > "$docs/changelog.gz"
  mkdir -p "$root/usr/share/lintian/overrides"
  cp "$source_dir/debian/lintian-overrides" "$root/usr/share/lintian/overrides/$1"
  if [ -d "$root/usr/share/man" ]; then
    find "$root/usr/share/man" -type f -exec gzip -9n {} +
  fi
  # The options of debhelper's dh_strip.
  local file
  while IFS= read -r -d '' file; do
    case $(file -b "$file") in
      *"current ar archive"*)
        strip --strip-debug --remove-section=.comment --remove-section=.note \
          --enable-deterministic-archives "$file" ;;
      *"shared object"*)
        strip --remove-section=.comment --remove-section=.note --strip-unneeded "$file" ;;
      *ELF*executable*)
        strip --remove-section=.comment --remove-section=.note "$file" ;;
    esac
  done < <(find "$root" -type f -print0)
  find "$root" -type d -exec chmod 0755 {} +
  find "$root" -type f -exec chmod 0644 {} +
  if [ -d "$root/usr/bin" ]; then
    chmod 0755 "$root"/usr/bin/*
  fi
  install -d -m 0755 "$root/DEBIAN"
}

stage libzelko0 Runtime
stage libzelko-dev Development
"$here/debian-pkg-config.sh" debian/libzelko-dev
stage zelko-check Tool

library=$(find debian/libzelko0 -type f -name 'libzelko.so.*')
# Fails if the library's exports differ from the symbols file in any way.
dpkg-gensymbols -plibzelko0 -Pdebian/libzelko0 -I"$source_dir/debian/libzelko0.symbols" -c4 -e"$library" -q
install -m 0644 "$source_dir/debian/libzelko0.shlibs" debian/libzelko0/DEBIAN/shlibs
install -m 0644 "$source_dir/debian/libzelko0.triggers" debian/libzelko0/DEBIAN/triggers
dpkg-shlibdeps -Tdebian/libzelko0.substvars "$library"
dpkg-shlibdeps -Tdebian/zelko-check.substvars debian/zelko-check/usr/bin/zelko-check

for package in libzelko0 libzelko-dev zelko-check; do
  root=debian/$package
  substvars=()
  [ ! -f "debian/$package.substvars" ] || substvars=(-T"debian/$package.substvars")
  dpkg-gencontrol -p"$package" -P"$root" "${substvars[@]}"
  (cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
  chmod 0644 "$root"/DEBIAN/*
  find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  dpkg-deb --root-owner-group -Zxz --build "$root" "$out/${package}_${version}_${arch}.deb" > /dev/null
done
