#!/usr/bin/env bash
# Runs the README's Installing lines and the host authors' guide's Linking
# lines exactly as printed, taken from README.md and docs/host-authors.md
# themselves so that the two cannot drift apart:
#   - the three install lines (the section's first sh block), from the top of the tree (HOME a scratch
#     folder, so that ~/.local is one of the test's);
#   - from the top of the unpacked release zip, with nothing of the tree on
#     any path, each MinGW line of the Linking table with the zip's
#     examples/host.c as host.c (and examples/host.cpp as host.cpp), the
#     clang-cl and lld-link line, the manifest's windres line, the dlltool
#     line, the window host's line and the NSIS line; each program runs
#     under wine with ZELKO.dll beside it (the window on a virtual screen);
#   - the Linux lines (find_package, pkg-config) against ~/.local.
# The MSVC line takes Windows paths and MSVC's headers and runtime, which
# Debian lacks.
# Usage: tests/sdk/readme_lines.sh ZIP WORK_DIR WINE_RUN   (from the top of the tree)
#   WORK_DIR must lie inside a Windows build folder, whose wine prefix is used.
set -euo pipefail
[ "$#" -eq 3 ] || { echo "usage: $0 ZIP WORK_DIR WINE_RUN" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source_dir=$(cd "$here/../.." && pwd)
zip=$(realpath "$1") work=$(fresh_folder "$2") wine_run=$(realpath "$3")
readme=$source_dir/README.md guide=$source_dir/docs/host-authors.md

section() { # file, heading: the file's text from that heading to the next one
  awk -v heading="$2" '$0 == heading {inside = 1; next} inside && /^#/ {exit} inside' "$1"
}
code_block() { # language: the lines of the first such code block, from standard input
  awk -v fence="\`\`\`$1" '$0 == fence {inside = 1; next} inside && /^```/ {exit} inside'
}
cell() { # row name, column (2 for x86, 3 for x64): that cell of the Linking table, without backticks
  section "$guide" "## Linking" | sed 's/ |$//' | awk -F ' \\| ' -v row="| $1" -v column="$2" '$1 == row {print $column}' |
    tr -d '`'
}
inline() { # start of a command: the backticked command in the Linking section that starts so
  section "$guide" "## Linking" | tr '\n' ' ' | grep -o "\`$1[^\`]*\`" | head -n 1 | tr -d '`'
}
line_run() { # description, command line, folder: runs the line there as printed
  if (cd "$3" && bash -c "$2") > "$work/line.log" 2>&1; then
    pass "$1: $2"
  else
    fail "$1: $2"; cat "$work/line.log"; return 1
  fi
}

mkdir -p "$work/files"
printf 'abc' > "$work/files/abc"
abc_digest=900150983cd24fb0d6963f7d28e17f72

# Installing.
mapfile -t install_lines < <(section "$readme" "### Installing and packages" | code_block sh)
expect_equal "three install lines" 3 "${#install_lines[@]}"
[ ! -e "$source_dir/SDK" ] || { fail "$source_dir/SDK is there already; move it away"; finish; exit 1; }
export HOME=$work/home
mkdir -p "$HOME"
trap 'rm -rf "$source_dir/SDK"' EXIT
for line in "${install_lines[@]}"; do
  line_run "install" "$line" "$source_dir" || true
done
for file in SDK/x86/bin/ZELKO.dll SDK/x64/bin/ZELKO.dll SDK/x86/include/zelko/zelko.h; do
  expect_equal "installed: $file" yes "$([ -s "$source_dir/$file" ] && echo yes || echo no)"
done

# Linking, from the top of the unpacked zip.
unzip -q "$zip" -d "$work/zip"
sdk=$(echo "$work"/zip/ZELKO-*-windows)
cp "$sdk/examples/host.c" "$sdk/host.c"
cp "$sdk/examples/host.cpp" "$sdk/host.cpp"
cp "$work/files/abc" "$sdk/abc"
# host_nocrt.c's fixture: a file and its md5sum line.
head -c 1572900 /dev/urandom > "$sdk/fixture.bin"
(cd "$sdk" && md5sum fixture.bin > fixture.md5)
run_beside() { # arch, expected status and output, arguments...: a.exe with that processor's DLL beside it
  local arch=$1 expected=$2 status=0 output
  shift 2
  cp "$sdk/$arch/bin/ZELKO.dll" "$sdk/ZELKO.dll"
  output=$(cd "$sdk" && "$wine_run" "$sdk/a.exe" "$@" 2> "$work/stderr" | tr -d '\r') || status=$?
  expect_equal "  its program runs" "$expected" "$status: $output"
  rm -f "$sdk/a.exe" "$sdk/ZELKO.dll"
}
abc_on_z="Z:${sdk//\//\\}\\abc"
for arch in x86 x64; do
  [ "$arch" = x86 ] && column=2 || column=3
  for row in "MinGW GCC" "MinGW Clang (Debian 12)"; do
    line=$(cell "$row" "$column")
    line_run "$row, $arch" "$line" "$sdk" && run_beside "$arch" "0: abc: OK" abc "$abc_digest"
  done
  line=$(cell "clang-cl and lld-link (Debian 12), no C runtime" "$column")
  line_run "clang-cl and lld-link, $arch" "$line" "$sdk" && run_beside "$arch" "0: sdk host: OK"
  # The C++ host's exception: caught on x64, std::terminate on x86.
  line=$(cell "MinGW GCC, a C++ host" "$column")
  if line_run "MinGW GCC C++, $arch" "$line" "$sdk"; then
    expect_equal "  imports no MinGW runtime DLL" "KERNEL32.dll msvcrt.dll ZELKO.dll" \
      "$(x86_64-w64-mingw32-objdump -p "$sdk/a.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '\n' ' ' | sed 's/ $//')"
    if [ "$arch" = x64 ]; then
      run_beside x64 "0: caught: thrown at 1000" "$abc_on_z" "$abc_digest"
    else
      run_beside x86 "3: " "$abc_on_z" "$abc_digest"
      expect_equal "  std::terminate's message" "terminate called after throwing an instance of 'std::runtime_error'" \
        "$(tr -d '\r' < "$work/stderr" | head -n 1)"
    fi
  fi
done

# The manifest: the windres line, then the MinGW GCC line with its object.
windres_line=$(inline "i686-w64-mingw32-windres")
cp "$sdk/examples/host.rc" "$sdk/examples/host.manifest" "$sdk/"
printf 'macron' > "$sdk/Ā.bin"
if line_run "the manifest's resource" "$windres_line" "$sdk" &&
   line_run "MinGW GCC, x86, with the manifest" "$(cell "MinGW GCC" 2) host-rc.o" "$sdk"; then
  run_beside x86 "0: Ā.bin: OK" 'Ā.bin' "$(md5sum < "$sdk/Ā.bin" | cut -c1-32)"
fi

# The dlltool line: the import library it makes from ZELKO.def links a host
# that starts; the same without -k makes one that does not.
dlltool_line=$(inline "i686-w64-mingw32-dlltool")
mkdir -p "$work/def" "$work/def-no-k"
cp "$sdk/x86/lib/ZELKO.def" "$work/def/"
cp "$sdk/x86/lib/ZELKO.def" "$work/def-no-k/"
if line_run "an import library from ZELKO.def" "$dlltool_line" "$work/def" &&
   (cd "$work/def-no-k" && bash -c "${dlltool_line% -k}") > "$work/line.log" 2>&1; then
  for variant in def def-no-k; do
    i686-w64-mingw32-gcc -I "$sdk/include" "$sdk/host.c" -L "$work/$variant" -lZELKO -o "$sdk/a.exe"
    if [ "$variant" = def ]; then
      run_beside x86 "0: abc: OK" abc "$abc_digest"
    else
      cp "$sdk/x86/bin/ZELKO.dll" "$sdk/ZELKO.dll"
      status=0
      (cd "$sdk" && "$wine_run" "$sdk/a.exe" abc "$abc_digest") > /dev/null 2>&1 || status=$?
      expect_equal "  without -k the program does not start" yes "$([ "$status" -ne 0 ] && echo yes || echo "no ($status)")"
      rm -f "$sdk/a.exe" "$sdk/ZELKO.dll"
    fi
  done
fi

# The window host's line, and its window on a virtual screen.
window_line=$(section "$guide" "## A window as host" | code_block sh)
if line_run "the window host, x86" "$window_line" "$sdk"; then
  if command -v xvfb-run > /dev/null; then
    cp "$sdk/x86/bin/ZELKO.dll" "$sdk/ZELKO.dll"
    # A wine server started without a screen would serve the window too.
    WINEPREFIX=$("$wine_run" --prefix "$sdk/window_host.exe") wineserver -w
    for expected in 0 1; do
      [ "$expected" = 0 ] && text=$abc_digest || text=${abc_digest//9/0}
      status=0
      (cd "$sdk" && xvfb-run -a "$wine_run" "$sdk/window_host.exe" "$abc_on_z" "$text") > /dev/null 2>&1 ||
        status=$?
      expect_equal "  its window ends with status $expected" "$expected" "$status"
    done
    rm -f "$sdk/ZELKO.dll"
  else
    echo "skipped: the window host's run (no xvfb-run)"
  fi
fi

# The NSIS line, and its installer run silently.
if command -v makensis > /dev/null; then
  nsis_line=$(section "$guide" "## NSIS installers" | code_block sh)
  if line_run "NSIS, x86-unicode" "$nsis_line" "$sdk"; then
    status=0
    (cd "$sdk" && "$wine_run" "$sdk/verify.exe" /S "/MD5=$abc_digest" "/FILE=$abc_on_z") > /dev/null 2>&1 || status=$?
    expect_equal "  its installer verifies abc" 0 "$status"
  fi
else
  echo "skipped: the NSIS line (no makensis)"
fi

# Linux, against the ~/.local of the install lines.
mkdir -p "$work/linux"
cp "$sdk/examples/host.c" "$work/linux/host.c"
pkg_config_path=$(section "$guide" "## Linking" | grep -o 'PKG_CONFIG_PATH=[^`]*' | head -n 1)
pkg_config_path=${pkg_config_path#PKG_CONFIG_PATH=}
export PKG_CONFIG_PATH=${pkg_config_path/<prefix>/$HOME/.local}
pkg_config_line=$(section "$guide" "## Linking" | code_block sh)
if line_run "pkg-config" "$pkg_config_line" "$work/linux"; then
  expect_equal "  its RUNPATH: the library's folder by its own name" "[$HOME/.local/lib]" \
    "$(readelf -d "$work/linux/a.out" | sed -n 's/.*(RUNPATH).*Library runpath: //p')"
  expect_equal "  its program runs" "0: abc: OK" \
    "$(status=0; output=$(env -u LD_LIBRARY_PATH "$work/linux/a.out" "$work/files/abc" "$abc_digest" 2>/dev/null) || status=$?
       echo "$status: ${output#"$work/files/"}")"
fi
mkdir -p "$work/cmake"
cp "$work/linux/host.c" "$work/cmake/host.c"
{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(host LANGUAGES C)"
  echo "add_executable(host host.c)"
  section "$guide" "## Linking" | code_block cmake
} > "$work/cmake/CMakeLists.txt"
if line_run "find_package" \
     "cmake -S . -B build -G Ninja -DCMAKE_PREFIX_PATH=$(printf %q "$HOME/.local") && cmake --build build" "$work/cmake"; then
  expect_equal "  its program runs" "0: abc: OK" \
    "$(status=0; output=$("$work/cmake/build/host" "$work/files/abc" "$abc_digest" 2>/dev/null) || status=$?
       echo "$status: ${output#"$work/files/"}")"
fi

finish
