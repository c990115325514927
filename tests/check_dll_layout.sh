#!/usr/bin/env bash
# Checks what the PE headers of ZELKO.dll promise a host: the architecture
# (PE32 i386 or PE32+ x86-64), one undecorated export, kernel32 alone and
# only the calls the run makes, no entry point, no thread-local storage and
# no writable data of its own but the security cookie, which the load
# configuration names and the stack protection of some functions checks,
# read-only import and resource sections; its
# symbols apart in ZELKO.dll.debug beside it, which its .gnu_debuglink names
# with the right CRC; and what unwinding needs on each: its one handler
# registered in the x86 image's SafeSEH table, an unwind entry for every
# function of the x64 image with one handler, for the unwind phase only.
# With --program, checks a program that the release ships instead, and
# with --image only what every image carries. All check that: ASLR and NX
# (and 64-bit ASLR on x64), no link time, on x86 a SafeSEH table with SEH
# allowed, on x64 CET_COMPAT in the debug directory; and for a program, that
# its SafeSEH table is empty and truly so: no code of its own registers a
# handler.
# Usage: tests/check_dll_layout.sh path/to/ZELKO.dll
#        tests/check_dll_layout.sh --program path/to/PROGRAM.exe
#        tests/check_dll_layout.sh --image path/to/IMAGE
set -euo pipefail
kind=library
if [ "$#" -eq 2 ] && { [ "$1" = --program ] || [ "$1" = --image ]; }; then
  kind=${1#--}
  shift
fi
[ "$#" -eq 1 ] || { echo "usage: $0 path/to/ZELKO.dll | --program path/to/PROGRAM.exe | --image path/to/IMAGE" >&2; exit 2; }

here=$(dirname "$0")
source "$here/lib/tally.sh"
source "$here/lib/pe.sh"

machine=$(pe_machine "$1") || { fail "$1 is neither PE32 i386 nor PE32+ x86-64"; finish; exit 1; }
pass "machine $machine"
headers=$(pe_headers "$1")
objdump=$(pe_objdump "$1")

# What every image carries.
characteristics=$(awk '$1 == "DllCharacteristics" {print $2}' <<<"$headers")
expect_equal "ASLR (DYNAMIC_BASE)" 64 "$(( 0x$characteristics & 0x40 ))"
expect_equal "NX (NX_COMPAT)" 256 "$(( 0x$characteristics & 0x100 ))"
expect_equal "no link time" "0x0" \
  "$(llvm-readobj --file-headers "$1" | sed -n 's/^ *TimeDateStamp: .*(\(0x[0-9A-Fa-f]*\))$/\1/p')"
if [ "$machine" = i386 ]; then
  # SEH allowed (no NO_SEH flag), and only the handlers that the table names.
  expect_equal "structured exception handlers allowed (no NO_SEH flag)" 0 "$(( 0x$characteristics & 0x400 ))"
  expect_equal "load configuration: a SafeSEH table" yes \
    "$(llvm-readobj --coff-load-config "$1" | awk '$1 == "SEHandlerTable:" && $2 != "0x0" {found = "yes"} END {print found ? found : "no"}')"
else
  expect_equal "64-bit ASLR (HIGH_ENTROPY_VA)" 32 "$(( 0x$characteristics & 0x20 ))"
  # The promise of shadow-stack compatibility, read from the file where the
  # entry says its data lies.
  debug_directory=$(llvm-readobj --coff-debug-directory "$1")
  expect_equal "debug directory: CET_COMPAT, its one entry" \
    "ExtendedDLLCharacteristics (0x14) IMAGE_DLL_CHARACTERISTICS_EX_CET_COMPAT 0000: 01000000" \
    "$(awk '$1 == "Type:" {print $2, $3} $1 ~ /^IMAGE_DLL_CHARACTERISTICS_EX/ {print $1} $1 == "0000:" {print $1, $2}' <<<"$debug_directory" | tr '\n' ' ' | sed 's/ $//')"
fi

if [ "$kind" != library ]; then
  if [ "$kind" = program ] && [ "$machine" = i386 ]; then
    # An empty table holds true only where nothing in the image puts a
    # record of its own at the head of the thread's SEH chain (FS:0).
    expect_equal "load configuration: the SafeSEH table is empty" "" \
      "$(llvm-readobj --coff-load-config "$1" | sed -n '/SEHTable \[/,/\]/p' | grep -o '0x[0-9A-F]*' || true)"
    expect_equal "no code writes the head of the SEH chain" 0 \
      "$("$objdump" -d --no-show-raw-insn "$1" | grep -cE 'mov[a-z]* +[^,]+,%fs:0x0$' || true)"
  fi
  finish
  exit
fi

sections=$(pe_sections "$1" | tr '\n' ' ')

expect_equal "module name" "ZELKO.dll" \
  "$(sed -n 's/^Name[[:space:]]*[0-9a-f]*[[:space:]]*//p' <<<"$headers")"
expect_equal "exports" "CheckMD5" \
  "$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | tr '\n' ' ' | sed 's/ $//')"
expect_equal "imported DLLs" "KERNEL32.dll" "$(pe_imported_dlls "$1" | tr '\n' ' ' | sed 's/ $//')"
expect_equal "imported functions" \
  "CloseHandle CreateFileW GetFileType GetLastError GetProcessHeap HeapAlloc HeapFree MultiByteToWideChar ReadFile SetFilePointer SetLastError VirtualAlloc VirtualFree" \
  "$(sed -n '/DLL Name: KERNEL32.dll/,/^$/p' <<<"$headers" | awk 'NF == 3 && $1 ~ /^[0-9a-f]+$/ {print $3}' | sort | tr '\n' ' ' | sed 's/ $//')"
expect_equal "no entry point" "0" \
  "$(( 16#$(awk '$1 == "AddressOfEntryPoint" {print $2}' <<<"$headers") ))"
expect_equal "no TLS directory" "0 0" \
  "$(awk '/Thread Storage Directory/ {print $3, $4}' <<<"$headers" | while read -r address size; do echo "$((16#$address)) $((16#$size))"; done)"

flags_of() { "$objdump" -h "$1" | awk -v section="$2" '$2 == section {getline; print}' | sed 's/^ *//'; }
for section in .idata .rsrc; do
  expect_equal "$section read-only" "CONTENTS, ALLOC, LOAD, READONLY, DATA" "$(flags_of "$1" "$section")"
done

# The symbols apart: the image carries none, the file beside it all of them.
debug_file=$1.debug
expect_equal "no symbols in the image" 0 "$(llvm-readobj --file-headers "$1" | awk '$1 == "SymbolCount:" {print $2}')"
# .gnu_debuglink: the file's name, zero bytes to a multiple of four, its CRC-32.
link=$(mktemp)
trap 'rm -f "$link" "$link.image"' EXIT
"${objdump%objdump}objcopy" --dump-section .gnu_debuglink="$link" "$1" "$link.image"
expect_equal ".gnu_debuglink names ZELKO.dll.debug" "$(basename "$debug_file")" "$(tr '\0' '\n' < "$link" | head -n 1)"
# gzip's trailer carries the same CRC-32 of the file.
expect_equal ".gnu_debuglink's CRC is that of the file beside the image" \
  "$(gzip -c < "$debug_file" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' ')" \
  "$(tail -c 4 "$link" | od -An -tx4 | tr -d ' ')"
expect_equal "ZELKO.dll.debug holds the debug information" yes \
  "$("$objdump" -h "$debug_file" | grep -q ' \.debug_info ' && echo yes || echo no)"

# The one writable word, and the functions that check it.
symbol_address() { "${objdump%objdump}nm" "$debug_file" | awk -v wanted="$1" '$3 == wanted {print $1}'; }
prefix=$([ "$machine" = i386 ] && echo _ || true)
guard=$(symbol_address "${prefix}__stack_chk_guard" | sed 's/^0*//')
expect_equal "writable data: the security cookie alone" "${prefix}__stack_chk_guard" \
  "$("${objdump%objdump}nm" "$debug_file" | awk '$2 ~ /^[DdBb]$/ && $3 !~ /^(\.|_*(data|bss)_(start|end)__$)/ {print $3}' | tr '\n' ' ' | sed 's/ $//')"
expect_equal "load configuration: SecurityCookie is the stack guard" "0x${guard^^}" \
  "$(llvm-readobj --coff-load-config "$1" | awk '$1 == "SecurityCookie:" {print $2}')"
fail_address=$(symbol_address "${prefix}__stack_chk_fail" | sed 's/^0*//')
checks=$("$objdump" -d --no-show-raw-insn "$1" | grep -cE "call +(0x)?0*$fail_address( |$)" || true)
if [ "$checks" -gt 0 ]; then pass "stack protection: $checks functions check the guard"; else fail "stack protection: no function checks the guard"; fi

if [ "$machine" = i386 ]; then
  expect_equal "sections: code, constants, the cookie, the version resource and the linker's tables only" \
    ".data .edata .gnu_debuglink .idata .rdata .reloc .rsrc .text " "$sections"
  # The run's handler is the image's one safe exception handler.
  handler=$(i686-w64-mingw32-nm "$debug_file" | awk '$3 == "_ZelkoReleaseWhileUnwinding@16" {print $1}')
  expect_equal "load configuration: the SafeSEH table holds the run's handler alone" "0x${handler^^}" \
    "$(llvm-readobj --coff-load-config "$1" | sed -n '/SEHTable \[/,/\]/p' | grep -o '0x[0-9A-F]*' | tr '\n' ' ' | sed 's/ $//')"
else
  # x64 code addresses its data relative to RIP; only the load
  # configuration's address of the cookie is relocated.
  expect_equal "sections: code, constants, the cookie, unwind tables, the version resource and the linker's tables only" \
    ".data .edata .gnu_debuglink .idata .pdata .rdata .reloc .rsrc .text .xdata " "$sections"
  expect_equal "one unwind handler, registered for the unwind phase only" "1 UNW_FLAG_UHANDLER" \
    "$(grep -o 'Flags: .*' <<<"$headers" | grep -v 'Flags: none' | sed 's/Flags: //' | sort | uniq -c | sed 's/^ *//')"
  # Every instruction of .text lies in a function that has an unwind entry.
  # Only these may lie outside: the padding between functions, the linker's
  # import stubs (one jump each through the import address table, leaf code
  # that needs no entry) and, from __CTOR_LIST__ on, its constructor and
  # destructor lists, which are data. The image has no symbols, so their
  # places come from ZELKO.dll.debug and the section table.
  ranges=$(sed -n '/The Function Table/,/^$/p' <<<"$headers" | awk '$1 ~ /^[0-9a-f]+:$/ {print $2, $3}' | sort)
  lists=$(x86_64-w64-mingw32-nm "$debug_file" | awk '$3 == "__CTOR_LIST__" {print $1}')
  read -r idata_size idata_start < <("$objdump" -h "$1" | awk '$2 == ".idata" {print $3, $4}')
  uncovered=0
  while read -r address instruction; do
    (( 16#$address < 16#$lists )) || break
    covered=no
    while read -r begin end; do
      if (( 16#$address >= 16#$begin && 16#$address < 16#$end )); then covered=yes; break; fi
    done <<<"$ranges"
    target=$(sed -n -E 's/^jmp +\*0x[0-9a-f]+\(%rip\) +# 0x([0-9a-f]+)$/\1/p' <<<"$instruction")
    if [ -n "$target" ] && (( 16#$target >= 16#$idata_start && 16#$target < 16#$idata_start + 16#$idata_size )); then
      covered=yes
    fi
    if [ "$covered" = no ] && ! grep -qE '^(nop|xchg +%ax,%ax|int3|data16|cs nop)' <<<"$instruction"; then
      uncovered=$((uncovered + 1)); echo "  outside every unwind entry: $address $instruction"
    fi
  done < <("$objdump" -d -j .text --no-show-raw-insn "$1" | sed -n 's/^ *\([0-9a-f]*\):[[:space:]]*\(.*\)$/\1 \2/p')
  expect_equal "every instruction in a function with an unwind entry" 0 "$uncovered"
fi

finish
