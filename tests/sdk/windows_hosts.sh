#!/usr/bin/env bash
# Builds examples/host_nocrt.c against an SDK tree with every Windows toolchain that the
# SDK supports and runs each host under wine:
#   MinGW GCC (as C and C++) and MinGW Clang linking -lZELKO
#   (libZELKO.dll.a);
#   clang-cl at /Od and /O2, as C and C++, with __stdcall as the default
#   convention (/Gz), and on x86 with a __fastcall plain function, with
#   lld-link and ZELKO.lib, as
#   MSVC's compiler and linker would (on x86 with /SAFESEH, and with none of
#   the macros that only GCC and Clang define, as MSVC defines none of them).
# It builds examples/host.c with MinGW GCC and Clang, with its manifest and
# without, and shows how each treats a name that the ANSI code page lacks.
# What the header refuses is header_refusals.sh's.
# Usage: tests/sdk/windows_hosts.sh x86|x64 INCLUDE_DIR ARCH_DIR WORK_DIR WINE_RUN
#   INCLUDE_DIR holds zelko/zelko.h; ARCH_DIR holds bin/ZELKO.dll and lib/.
set -euo pipefail
[ "$#" -eq 5 ] || { echo "usage: $0 x86|x64 INCLUDE_DIR ARCH_DIR WORK_DIR WINE_RUN" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source_examples=$here/../../examples
arch=$1 include=$(realpath "$2") sdk=$(realpath "$3") work=$(fresh_folder "$4") wine_run=$(realpath "$5")

case "$arch" in
  x86) mingw=i686-w64-mingw32 msvc=i686-pc-windows-msvc entry=_HostMain safeseh=/SAFESEH ;;
  x64) mingw=x86_64-w64-mingw32 msvc=x86_64-pc-windows-msvc entry=HostMain safeseh= ;;
  *) echo "$0: unknown processor $arch" >&2; exit 2 ;;
esac
clang_cl=$(command -v clang-cl || command -v clang-cl-14)

cd "$work"
# Three chunks of the library's smallest size and a few bytes more.
head -c 1572900 /dev/urandom > fixture.bin
md5sum fixture.bin > fixture.md5
cp "$sdk/bin/ZELKO.dll" .

# kernel32 for lld-link, as short import members like ZELKO.lib's; x64
# names carry no argument bytes.
if [ "$arch" = x86 ]; then
  llvm-dlltool -m i386 -d "$source_examples/kernel32-x86.def" -k -l kernel32.lib
else
  llvm-dlltool -m i386:x86-64 -d "$source_examples/kernel32-x64.def" -l kernel32.lib
fi

hosts=()
build() { # name, command...
  local name=$1
  shift
  if "$@" > "$name.log" 2>&1; then
    hosts+=("$name")
  else
    fail "$name does not build:"; cat "$name.log"
  fi
}
gnu_flags=(-O2 -Wall -Wextra -Werror -I "$include" -nostdlib "-Wl,-e,$entry" "$source_examples/host_nocrt.c"
           -L "$sdk/lib" -lZELKO -lkernel32)
build mingw-gcc "$mingw-gcc" "${gnu_flags[@]}" -o mingw-gcc.exe
build mingw-g++ "$mingw-g++" -x c++ -fno-exceptions "${gnu_flags[@]}" -o mingw-g++.exe
build mingw-clang clang "--target=$mingw" "${gnu_flags[@]}" -o mingw-clang.exe
clang_cl_host() { # name, optimisation level, language (/TC or /TP), default convention, options...
  "$clang_cl" "--target=$msvc" /nologo /W4 /WX /GS- "/$2" "$3" "$4" "${@:5}" /U__i386__ /U__clang__ /U__GNUC__ \
    "/I$include" /c "/Fo$1.obj" -- "$source_examples/host_nocrt.c" &&
  lld-link /nologo $safeseh /ENTRY:HostMain /NODEFAULTLIB /SUBSYSTEM:CONSOLE "/OUT:$1.exe" \
    "$1.obj" "$sdk/lib/ZELKO.lib" kernel32.lib
}
for level in Od O2; do
  build "clang-cl-$level" clang_cl_host "clang-cl-$level" "$level" /TC /Gd
  build "clang-cl-$level-c++" clang_cl_host "clang-cl-$level-c++" "$level" /TP /Gd
done
# The plain function __stdcall, as /Gz makes every undecorated function.
build clang-cl-O2-Gz clang_cl_host clang-cl-O2-Gz O2 /TC /Gz
# The plain function __fastcall, its arguments in ECX and EDX, as MSVC's /Gr
# makes every undecorated function (clang-cl takes /Gr but ignores it).
if [ "$arch" = x86 ]; then
  build clang-cl-O2-fastcall clang_cl_host clang-cl-O2-fastcall O2 /TC /Gd /DHOST_PLAIN_CONVENTION=__fastcall
fi

for host in "${hosts[@]}"; do
  status=0
  output=$("$wine_run" "$work/$host.exe" 2>&1) || status=$?
  if [ "$status" -eq 0 ] && [ "$output" = $'sdk host: OK\r' ]; then
    pass "$arch $host: $output"
  else
    fail "$arch $host: status $status: $output"
  fi
done

# examples/host.c, the host that the SDK ships, with MinGW GCC and Clang,
# with its manifest and without. Two files whose names differ only in a
# character that code page 1252 lacks (Ā) and maps to a look-alike (A):
# with UTF-8 as its active code page the host verifies the right one; without,
# it refuses the name, where a conversion without WC_NO_BEST_FIT_CHARS (as the
# ANSI argv shows, 'A.bin') would have verified the other file.
examples=$(realpath "$include/../examples")
printf 'macron' > 'Ā.bin'
printf 'plain' > 'A.bin'
macron_digest=$(md5sum < 'Ā.bin' | cut -c1-32) plain_digest=$(md5sum < 'A.bin' | cut -c1-32)
"$mingw-windres" "$examples/host.rc" -O coff -o host-rc.o
example_run() { # host, file, digest: the host's status and standard output
  local status=0 output
  output=$("$wine_run" "$work/$1.exe" "$2" "$3" 2> "$1.stderr" | tr -d '\r') || status=$?
  echo "$status: $output"
}
for compiler in gcc clang; do
  [ "$compiler" = gcc ] && cc_command=("$mingw-gcc") || cc_command=(clang "--target=$mingw" -L "/usr/lib/gcc/$mingw/12-win32")
  build "example-$compiler" "${cc_command[@]}" -Wall -Wextra -Werror -I "$include" "$examples/host.c" host-rc.o \
    -L "$sdk/lib" -lZELKO -o "example-$compiler.exe"
  build "example-$compiler-no-manifest" "${cc_command[@]}" -Wall -Wextra -Werror -I "$include" "$examples/host.c" \
    -L "$sdk/lib" -lZELKO -o "example-$compiler-no-manifest.exe"
  if [ -f "example-$compiler.exe" ] && [ -f "example-$compiler-no-manifest.exe" ]; then
    expect_equal "$arch example host ($compiler, manifest): Ā.bin" "0: Ā.bin: OK" "$(example_run "example-$compiler" 'Ā.bin' "$macron_digest")"
    expect_equal "$arch example host ($compiler, manifest): Ā.bin is not A.bin" "1: Ā.bin: FAILED" \
      "$(example_run "example-$compiler" 'Ā.bin' "$plain_digest")"
    expect_equal "$arch example host ($compiler): a text that is no digest" "2: " \
      "$(example_run "example-$compiler" 'Ā.bin' "${macron_digest:0:31}")"
    expect_equal "$arch example host ($compiler, no manifest): the name refused, not verified as A.bin" \
      "2: |host: 'A.bin': the name does not fit the ANSI code page" \
      "$(example_run "example-$compiler-no-manifest" 'Ā.bin' "$plain_digest")|$(tr -d '\r' < "example-$compiler-no-manifest.stderr")"
  fi
done

finish
