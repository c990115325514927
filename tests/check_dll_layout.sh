#!/usr/bin/env bash
# Checks what the PE headers of ZELKO.dll promise a host: the architecture
# (PE32 i386 or PE32+ x86-64), one undecorated export, kernel32 alone and
# only the calls the run makes, no entry point, no thread-local storage and
# no writable data of its own; and what unwinding needs on each: SEH allowed
# in the x86 image, an unwind entry for every function of the x64 image with
# one handler, for the unwind phase only.
# Usage: tests/check_dll_layout.sh path/to/ZELKO.dll
set -euo pipefail
[ "$#" -eq 1 ] || { echo "usage: $0 path/to/ZELKO.dll" >&2; exit 2; }

here=$(dirname "$0")
source "$here/lib/tally.sh"
source "$here/lib/pe.sh"

machine=$(pe_machine "$1") || { fail "$1 is neither PE32 i386 nor PE32+ x86-64"; finish; exit 1; }
pass "machine $machine"
headers=$(pe_headers "$1")
sections=$(pe_sections "$1" | tr '\n' ' ')
objdump=$(pe_objdump "$1")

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

if [ "$machine" = i386 ]; then
  expect_equal "sections: code, constants, the version resource and the linker's tables only" \
    ".edata .idata .rdata .reloc .rsrc .text " "$sections"
  # The run's own exception registration record needs SEH allowed in the image.
  characteristics=$(awk '$1 == "DllCharacteristics" {print $2}' <<<"$headers")
  expect_equal "structured exception handlers allowed (no NO_SEH flag)" 0 "$(( 0x$characteristics & 0x400 ))"
else
  # x64 code addresses its data relative to RIP, so there is nothing to relocate.
  expect_equal "sections: code, constants, unwind tables, the version resource and the linker's tables only" \
    ".edata .idata .pdata .rdata .rsrc .text .xdata " "$sections"
  expect_equal "one unwind handler, registered for the unwind phase only" "1 UNW_FLAG_UHANDLER" \
    "$(grep -o 'Flags: .*' <<<"$headers" | grep -v 'Flags: none' | sed 's/Flags: //' | sort | uniq -c | sed 's/^ *//')"
  # Every instruction of .text lies in a function that has an unwind entry.
  # Only these may lie outside: the padding between functions, the linker's
  # import stubs (one jump each, leaf code that needs no entry) and, from
  # __CTOR_LIST__ on, its constructor and destructor lists, which are data.
  ranges=$(sed -n '/The Function Table/,/^$/p' <<<"$headers" | awk '$1 ~ /^[0-9a-f]+:$/ {print $2, $3}' | sort)
  uncovered=0
  while read -r address instruction; do
    covered=no
    while read -r begin end; do
      if (( 16#$address >= 16#$begin && 16#$address < 16#$end )); then covered=yes; break; fi
    done <<<"$ranges"
    if [ "$covered" = no ] &&
       ! grep -qE '^(nop|xchg +%ax,%ax|int3|data16|cs nop)|^jmp +\*0x[0-9a-f]+\(%rip\) +# [0-9a-f]+ <__(imp_|IAT_start__)' <<<"$instruction"; then
      uncovered=$((uncovered + 1)); echo "  outside every unwind entry: $address $instruction"
    fi
  done < <("$objdump" -d -j .text --no-show-raw-insn "$1" | sed '/<__CTOR_LIST__>:/q' |
           sed -n 's/^ *\([0-9a-f]*\):[[:space:]]*\(.*\)$/\1 \2/p')
  expect_equal "every instruction in a function with an unwind entry" 0 "$uncovered"
fi

finish
