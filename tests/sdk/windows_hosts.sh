#!/usr/bin/env bash
# Builds sdk_host_windows.c against an SDK tree with every Windows toolchain that the
# SDK supports and runs each host under wine:
#   MinGW GCC (as C and C++) and MinGW Clang linking -lZELKO
#   (libZELKO.dll.a);
#   clang-cl at /Od and /O2, as C and C++, with __stdcall as the default
#   convention (/Gz), and on x86 with a __fastcall plain function, with
#   lld-link and ZELKO.lib, as
#   MSVC's compiler and linker would (on x86 with /SAFESEH, and with none of
#   the macros that only GCC and Clang define, as MSVC defines none of them).
# On x86 it also shows that the header refuses what would go wrong: a plain
# function where the register form is due, an adapter around a function of
# other parameters, and a compiler that cannot declare that form.
# Usage: tests/sdk/windows_hosts.sh x86|x64 INCLUDE_DIR ARCH_DIR WORK_DIR WINE_RUN
#   INCLUDE_DIR holds zelko/zelko.h; ARCH_DIR holds bin/ZELKO.dll and lib/.
set -euo pipefail
[ "$#" -eq 5 ] || { echo "usage: $0 x86|x64 INCLUDE_DIR ARCH_DIR WORK_DIR WINE_RUN" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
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
  llvm-dlltool -m i386 -d "$here/kernel32.def" -k -l kernel32.lib
else
  sed 's/@[0-9]*$//' "$here/kernel32.def" > kernel32.def
  llvm-dlltool -m i386:x86-64 -d kernel32.def -l kernel32.lib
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
gnu_flags=(-O2 -Wall -Wextra -Werror -I "$include" -nostdlib "-Wl,-e,$entry" "$here/sdk_host_windows.c"
           -L "$sdk/lib" -lZELKO -lkernel32)
build mingw-gcc "$mingw-gcc" "${gnu_flags[@]}" -o mingw-gcc.exe
build mingw-g++ "$mingw-g++" -x c++ -fno-exceptions "${gnu_flags[@]}" -o mingw-g++.exe
build mingw-clang clang "--target=$mingw" "${gnu_flags[@]}" -o mingw-clang.exe
clang_cl_host() { # name, optimisation level, language (/TC or /TP), default convention, options...
  "$clang_cl" "--target=$msvc" /nologo /W4 /WX /GS- "/$2" "$3" "$4" "${@:5}" /U__i386__ /U__clang__ /U__GNUC__ \
    "/I$include" /c "/Fo$1.obj" -- "$here/sdk_host_windows.c" &&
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
    echo "ok: $arch $host: $output"
  else
    fail "$arch $host: status $status: $output"
  fi
done

if [ "$arch" = x86 ]; then
  cat > plain_function.c <<'C'
#include <zelko/zelko.h>
static bool Plain(void *object, int32_t perMille) { return object != 0 && perMille >= 0; }
int Use(void) { return CheckMD5("C:\\file", "d41d8cd98f00b204e9800998ecf8427e", Plain, 0); }
C
  if "$clang_cl" "--target=$msvc" /nologo /TP /U__i386__ /U__clang__ /U__GNUC__ "/I$include" \
       /c /Foplain_function.obj -- plain_function.c > plain_function.log 2>&1; then
    fail "clang-cl accepted a plain function as the register-form method"
  else
    echo "ok: clang-cl refuses a plain function as the method"
  fi
  # The adapter calls its plain function as C does: one whose parameters
  # are not (void *, int32_t) is refused, not handed the two words.
  cat > swapped_parameters.c <<'C'
#include <zelko/zelko.h>
static bool Swapped(int32_t perMille, void *object) { return object != 0 && perMille >= 0; }
ZELKO_PROGRESS_ADAPTER(SwappedAdapter, Swapped)
int Use(void) { return CheckMD5("C:\\file", "d41d8cd98f00b204e9800998ecf8427e", SwappedAdapter, 0); }
C
  if "$clang_cl" "--target=$msvc" /nologo /TP /U__i386__ /U__clang__ /U__GNUC__ "/I$include" \
       /c /Foswapped_parameters.obj -- swapped_parameters.c > swapped_parameters.log 2>&1; then
    fail "clang-cl accepted an adapter around a function of other parameters"
  elif grep -q "no matching function for call to 'Swapped'" swapped_parameters.log; then
    echo "ok: clang-cl refuses an adapter around a function of other parameters"
  else
    fail "the adapter around a function of other parameters failed otherwise:"; cat swapped_parameters.log
  fi
  # Clang without the GNU macros stands for an x86 compiler that has no
  # register-form attribute.
  if clang --target="$mingw" -ffreestanding -U__GNUC__ -I "$include" -fsyntax-only plain_function.c \
       > unknown_compiler.log 2>&1; then
    fail "zelko.h compiled for an x86 compiler that cannot declare the register form"
  elif grep -q 'error: "zelko.h: this compiler has no way' unknown_compiler.log; then
    echo "ok: zelko.h refuses an x86 compiler without the register form"
  else
    fail "the refusal of an unknown x86 compiler lacks zelko.h's message:"; cat unknown_compiler.log
  fi
fi

finish
