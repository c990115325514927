#!/usr/bin/env bash
# Builds the Debian source package (debian/) as Debian builds one, with
# dpkg-buildpackage -us -uc -b, from a copy of the working tree in a folder
# whose path holds a space, and checks what it gives: the release's three
# packages, each with the same files and control fields as the release's
# (packaging/make_debs.sh), and the -dbgsym packages of the library and the
# tool; lintian --pedantic on the .changes reports no error and no warning.
# Usage: tests/sdk/debian_source.sh RELEASE_DIR WORK_DIR
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: $0 RELEASE_DIR WORK_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source_dir=$(cd "$here/../.." && pwd)
release=$(realpath "$1") work=$(fresh_folder "$2")
export LC_ALL=C

# The sources as they are in the working tree: what git tracks or would.
parent="$work/source copy"
copy=$parent/zelko
mkdir -p "$copy"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
   while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
   tar --null -T - -cf -) | tar -C "$copy" -xf -
if ! (cd "$copy" && DEB_BUILD_OPTIONS=parallel=4 dpkg-buildpackage -us -uc -b) > "$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log"
  fail "dpkg-buildpackage -us -uc -b"
  { finish; exit 1; }
fi
pass "dpkg-buildpackage -us -uc -b"

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
expect_equal "the packages built" \
  "libzelko-dev libzelko0 libzelko0-dbgsym zelko-check zelko-check-dbgsym" \
  "$(cd "$parent" && ls ./*.deb | sed "s|^\./||; s|_${version}_$arch\.deb$||" | sort | tr '\n' ' ' | sed 's/ $//')"
files() { dpkg-deb --contents "$1" | awk '{print $6, $7, $8}' | sort; }
for package in libzelko0 libzelko-dev zelko-check; do
  deb=${package}_${version}_$arch.deb
  expect_equal "$package: the release's files" "$(files "$release/$deb")" "$(files "$parent/$deb")"
  expect_equal "$package: the release's control fields" "$(dpkg-deb --field "$release/$deb")" \
    "$(dpkg-deb --field "$parent/$deb")"
done
lintian --pedantic "$parent/zelko_${version}_$arch.changes" > "$work/lintian.log" 2>&1 || true
expect_equal "lintian --pedantic on the .changes: no error, no warning" "" \
  "$(grep -E '^(E|W): ' "$work/lintian.log" || true)"

finish
