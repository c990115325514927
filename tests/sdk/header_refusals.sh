#!/usr/bin/env bash
# What zelko.h refuses and what it takes, for one processor: each case of the
# table below is compiled as C and as C++ by MinGW GCC, MinGW Clang and
# clang-cl, at their default warnings, and must compile (y) or be refused (n);
# "-" is not tried. The table is the list that docs/host-authors.md gives.
# "msvc-like" is clang-cl without the macros that only GCC and Clang define,
# as MSVC defines none of them; it takes the header's MSVC branch, whose
# warning numbers clang-cl does not act on, so only what the language itself
# refuses is listed for it.
# Usage: tests/sdk/header_refusals.sh x86|x64 INCLUDE_DIR WORK_DIR
#   INCLUDE_DIR holds zelko/zelko.h.
set -euo pipefail
[ "$#" -eq 3 ] || { echo "usage: $0 x86|x64 INCLUDE_DIR WORK_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
arch=$1 include=$(realpath "$2") work=$(fresh_folder "$3")

case "$arch" in
  x86) mingw=i686-w64-mingw32 msvc=i686-pc-windows-msvc ;;
  x64) mingw=x86_64-w64-mingw32 msvc=x86_64-pc-windows-msvc ;;
  *) echo "$0: unknown processor $arch" >&2; exit 2 ;;
esac
clang_cl=$(command -v clang-cl || command -v clang-cl-14)
cd "$work"

# Each case follows this plain function; a case's code is one line.
prelude='#include <zelko/zelko.h>
static bool Plain(void *object, int32_t perMille) { return object != 0 && perMille >= 0; }'
call='bool Use(void) { return CheckMD5("C:\\file", "d41d8cd98f00b204e9800998ecf8427e", METHOD, 0); }'
adapter_of() { # the value parameter's declaration: an adapter around such a function, called
  echo "static bool Other($1) { return object != 0 && perMille; } ZELKO_PROGRESS_ADAPTER(OtherMethod, Other); ${call/METHOD/OtherMethod}"
}
declare -A code=(
  [adapter]="ZELKO_PROGRESS_ADAPTER(PlainMethod, Plain); ${call/METHOD/PlainMethod}"
  [no_progress]="${call/METHOD/ZELKO_NO_PROGRESS}"
  [plain_function]="${call/METHOD/Plain}"
  [compound_literal]="${call/METHOD/(ZelkoProgressMethod)\{Plain\}}"
  [braced_record]="static const ZelkoProgressMethod method = {Plain}; ${call/METHOD/method}"
  [braced_cast]="static const ZelkoProgressMethod method = {(ZelkoProgressCode)Plain}; ${call/METHOD/method}"
  [method_of_macro]="static const ZelkoProgressMethod method = ZELKO_PROGRESS_METHOD_OF(Plain); ${call/METHOD/method}"
  [check_type]="static ZelkoCheckMD5Function check = CheckMD5; bool Use(void) { return check(0, 0, ZELKO_NO_PROGRESS, 0); }"
  [check_without_convention]="typedef bool (*MyCheck)(const char *, const char *, ZelkoProgressMethod, void *);
static MyCheck check = CheckMD5; bool Use(void) { return check(0, 0, ZELKO_NO_PROGRESS, 0); }"
  [adapter_uint8]=$(adapter_of 'void *object, uint8_t perMille')
  [adapter_short]=$(adapter_of 'void *object, short perMille')
  [adapter_bool]=$(adapter_of 'void *object, bool perMille')
  [adapter_uint32]=$(adapter_of 'void *object, uint32_t perMille')
  [adapter_int64]=$(adapter_of 'void *object, int64_t perMille')
  [adapter_double]=$(adapter_of 'void *object, double perMille')
  [adapter_swapped]=$(adapter_of 'int32_t perMille, void *object')
)

# case                     compilers  x86-C x86-C++ x64-C x64-C++
table='
adapter                    all        y y y y
no_progress                all        y y y y
plain_function             all        n n y y
compound_literal           gnu        n - y -
braced_record              gnu        n n y y
braced_cast                gnu        y y y y
method_of_macro            all        n n n n
check_type                 all        y y y y
check_without_convention   gnu        n n y y
adapter_uint8              gnu        n n n n
adapter_short              gnu        n n n n
adapter_bool               gnu        y n y n
adapter_bool               msvc-like  - n - n
adapter_uint32             all        y y y y
adapter_int64              all        y y y y
adapter_double             all        y y y y
adapter_swapped            gnu        n n n n
adapter_swapped            msvc-like  - n - n'

compile() { # compiler, language (c or c++), source
  case "$1" in
    gcc) "$mingw-gcc" -x "$2" -I "$include" -fsyntax-only "$3" ;;
    clang) clang "--target=$mingw" -x "$2" -I "$include" -fsyntax-only "$3" ;;
    clang-cl | msvc-like)
      local mode=/TC extra=()
      [ "$2" = c++ ] && mode=/TP
      [ "$1" = msvc-like ] && extra=(/U__i386__ /U__clang__ /U__GNUC__)
      "$clang_cl" "--target=$msvc" /nologo "$mode" "/I$include" /Zs "${extra[@]}" -- "$3" ;;
  esac
}

while read -r name compilers x86_c x86_cxx x64_c x64_cxx; do
  [ -n "$name" ] || continue
  [ "$arch" = x86 ] && outcomes=("$x86_c" "$x86_cxx") || outcomes=("$x64_c" "$x64_cxx")
  case "$compilers" in
    all) compiler_list=(gcc clang clang-cl msvc-like) ;;
    gnu) compiler_list=(gcc clang clang-cl) ;;
    *) compiler_list=("$compilers") ;;
  esac
  printf '%s\n%s\n' "$prelude" "${code[$name]}" > "$name.c"
  for compiler in "${compiler_list[@]}"; do
    for index in 0 1; do
      language=$([ "$index" = 0 ] && echo c || echo c++)
      expected=${outcomes[$index]}
      [ "$expected" != - ] || continue
      description="$arch $language $compiler: $name $([ "$expected" = y ] && echo compiles || echo is refused)"
      log="$name-$compiler-$language.log"
      if compile "$compiler" "$language" "$name.c" > "$log" 2>&1; then
        [ "$expected" = y ] && pass "$description" || fail "$description: it compiles"
      else
        [ "$expected" = n ] && pass "$description" || { fail "$description: refused:"; cat "$log"; }
      fi
    done
  done
done <<< "$table"

# The adapter takes the semicolon after it without a pedantic warning.
for language in c c++; do
  for compiler in "$mingw-gcc" "clang --target=$mingw"; do
    # shellcheck disable=SC2086 # the compiler's words
    expect_success "$arch $language $compiler: the adapter with its semicolon, -Wall -Wextra -pedantic -Werror" \
      $compiler -x "$language" -I "$include" -fsyntax-only -Wall -Wextra -pedantic -Werror adapter.c
  done
done
if [ "$arch" = x86 ]; then
  # Clang without the GNU macros stands for an x86 compiler that has no
  # register-form attribute.
  if clang --target="$mingw" -ffreestanding -U__GNUC__ -I "$include" -fsyntax-only adapter.c \
       > unknown_compiler.log 2>&1; then
    fail "zelko.h compiled for an x86 compiler that cannot declare the register form"
  elif grep -q 'error: "zelko.h: this compiler has no way' unknown_compiler.log; then
    pass "zelko.h refuses an x86 compiler without the register form"
  else
    fail "the refusal of an unknown x86 compiler lacks zelko.h's message:"; cat unknown_compiler.log
  fi
fi
# C89 has no bool: the header says so instead of failing somewhere inside.
if "$mingw-gcc" -std=c89 -I "$include" -fsyntax-only adapter.c > c89.log 2>&1; then
  fail "zelko.h compiled as C89"
elif grep -q 'error: #error "zelko.h needs C99 or later' c89.log; then
  pass "zelko.h refuses C89 with its message"
else
  fail "the refusal of C89 lacks zelko.h's message:"; cat c89.log
fi

finish
