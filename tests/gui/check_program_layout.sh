#!/usr/bin/env bash
# Checks what zelko-verify.exe promises from its headers and resources: a
# GUI program that imports only the system's window, drawing and shell DLLs
# and the C library of the system (its C++ runtime is linked in, and
# ZELKO.dll is loaded at run time, not imported), with a version resource
# and a manifest that asks for common controls 6, per-monitor DPI awareness
# and the UTF-8 code page.
# Usage: tests/gui/check_program_layout.sh ZELKO-VERIFY.EXE OBJDUMP WINDRES VERSION
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 ZELKO-VERIFY.EXE OBJDUMP WINDRES VERSION" >&2; exit 2; }
program=$1 objdump=$2 windres=$3 version=$4
headers=$("$objdump" -p "$program")
resources=$("$windres" -i "$program" -O rc)
failures=0

check() { # description, then the command that must succeed
  local description=$1
  shift
  if "$@"; then echo "ok: $description"; else echo "FAILED: $description"; failures=$((failures + 1)); fi
}

imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<< "$headers" | tr '[:lower:]' '[:upper:]' | sort | tr '\n' ' ')
only_allowed() {
  local dll
  for dll in $imports; do
    case "$dll" in
      KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMCTL32.DLL | COMDLG32.DLL | SHELL32.DLL | MSVCRT.DLL) ;;
      *) echo "  imports $dll"; return 1 ;;
    esac
  done
}
has() { grep -qF -- "$1" <<< "$resources" || { echo "  no $1"; return 1; }; }

check "a Windows GUI program" grep -q '^Subsystem.*(Windows GUI)' <<< "$headers"
check "imports only the system's DLLs: $imports" only_allowed
check "version resource $version" has "FILEVERSION ${version//./, }, 0"
check "manifest: common controls 6" has 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""'
check "manifest: per-monitor DPI awareness" has 'PerMonitorV2'
check "manifest: UTF-8 code page" has '>UTF-8</activeCodePage>'

[ "$failures" -eq 0 ]
