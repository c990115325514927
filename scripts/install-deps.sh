#!/usr/bin/env bash
# Brings a fresh Debian 12 machine to what the build and the tests need.
# Idempotent: packages already present are left as they are. It says in a
# line what it installs; apt's own output goes to build/install-deps.log,
# shown only when the installation fails.
# Usage: scripts/install-deps.sh   (as root, or with sudo available)
set -euo pipefail
[ "$#" -eq 0 ] || { echo "usage: $0" >&2; exit 2; }

packages=(
  cmake ninja-build g++ make
  g++-mingw-w64-i686 g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64
  googletest libgtest-dev libbenchmark-dev libssl-dev openssl
  clang libclang-rt-14-dev
  valgrind coreutils time util-linux bsdutils bc
  # file: the Debian packages' stripping reads each installed file's type.
  lld llvm pkgconf dpkg-dev file zip unzip lintian man-db python3
  xvfb xdotool xclip imagemagick fonts-wine
  # strace injects read errors into the tool and md5sum alike; python3 runs
  # the differential fuzzer of zelko-check.
  strace python3
  # The MSI packages: wixl builds them, msibuild and msiinfo edit and read them.
  msitools wixl
  # The guide's callers: NSIS installers, .NET on Mono, Node.js.
  nsis mono-mcs mono-runtime nodejs
  # The Debian source package and the manual page's lint.
  debhelper mandoc
)
# A Node.js from elsewhere than Debian brings its own npm, which Debian's
# package would conflict with.
command -v npm > /dev/null || packages+=(npm)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ "${#missing[@]}" -gt 0 ] || exit 0

log_dir=$(cd "$(dirname "$0")/.." && pwd)/build
mkdir -p "$log_dir"
log=$log_dir/install-deps.log
echo "Installing ${#missing[@]} Debian packages (a few minutes; apt's output goes to $log):"
echo "  ${missing[*]}"
install() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  # Given to apt on its command line: sudo does not pass the environment on.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
if ! install > "$log" 2>&1; then
  cat "$log" >&2
  echo "$0: installing the packages failed; apt's output is above and in $log" >&2
  exit 1
fi
echo "Installed."
