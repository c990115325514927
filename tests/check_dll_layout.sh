#!/usr/bin/env bash
# Checks what the PE headers of ZELKO.dll promise a host: 32-bit x86, one
# undecorated export, kernel32 alone and only the calls the run makes, no
# entry point, no thread-local storage and no writable data of its own.
# Usage: tests/check_dll_layout.sh path/to/ZELKO.dll
set -euo pipefail
[ "$#" -eq 1 ] || { echo "usage: $0 path/to/ZELKO.dll" >&2; exit 2; }

objdump=i686-w64-mingw32-objdump
headers=$("$objdump" -p "$1")
sections=$("$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ {print $2}' | sort | tr '\n' ' ')
failures=0

expect() { # description, expected, actual
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
  else
    echo "FAILED: $1"; echo "  expected: $2"; echo "  actual:   $3"
    failures=$((failures + 1))
  fi
}

expect "PE32 for i386" "file format pei-i386" \
  "$("$objdump" -f "$1" | grep -o 'file format .*')"
expect "module name" "ZELKO.dll" \
  "$(sed -n 's/^Name[[:space:]]*[0-9a-f]*[[:space:]]*//p' <<<"$headers")"
expect "exports" "CheckMD5" \
  "$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | tr '\n' ' ' | sed 's/ $//')"
expect "imported DLLs" "KERNEL32.dll" \
  "$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '\n' ' ' | sed 's/ $//')"
expect "imported functions" \
  "CloseHandle CreateFileW GetFileType GetLastError GetProcessHeap HeapAlloc HeapFree MultiByteToWideChar ReadFile SetFilePointer SetLastError VirtualAlloc VirtualFree" \
  "$(sed -n '/DLL Name: KERNEL32.dll/,/^$/p' <<<"$headers" | awk 'NF == 3 && $1 ~ /^[0-9a-f]+$/ {print $3}' | sort | tr '\n' ' ' | sed 's/ $//')"
expect "no entry point" "00000000" \
  "$(awk '$1 == "AddressOfEntryPoint" {print $2}' <<<"$headers")"
expect "no TLS directory" "00000000 00000000" \
  "$(awk '/Thread Storage Directory/ {print $3, $4}' <<<"$headers")"
expect "sections: code, constants, the version resource and the linker's tables only" \
  ".edata .eh_fram .idata .rdata .reloc .rsrc .text " "$sections"

# The run's own exception registration record needs SEH allowed in the image.
characteristics=$(awk '$1 == "DllCharacteristics" {print $2}' <<<"$headers")
expect "structured exception handlers allowed (no NO_SEH flag)" 0 "$(( 0x$characteristics & 0x400 ))"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all DLL layout checks passed"
