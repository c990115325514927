#!/usr/bin/env bash
# Checks what zelko-verify.exe promises from its headers and resources: a
# GUI program that imports only the system's window, drawing and shell DLLs
# and the C library of the system (its C++ runtime is linked in, and
# ZELKO.dll is loaded at run time, not imported), with a version resource
# and a manifest that asks for common controls 6, per-monitor DPI awareness
# and the UTF-8 code page.
# Usage: tests/gui/check_program_layout.sh ZELKO-VERIFY.EXE WINDRES VERSION
set -euo pipefail
[ "$#" -eq 3 ] || { echo "usage: $0 ZELKO-VERIFY.EXE WINDRES VERSION" >&2; exit 2; }
program=$1 windres=$2 version=$3
source "$(dirname "$0")/../lib/tally.sh"
source "$(dirname "$0")/../lib/pe.sh"
headers=$(pe_headers "$program")
resources=$("$windres" -i "$program" -O rc)

imports=$(pe_imported_dlls "$program" | tr '[:lower:]' '[:upper:]' | sort | tr '\n' ' ')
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

expect_success "a Windows GUI program" grep -q '^Subsystem.*(Windows GUI)' <<< "$headers"
expect_success "imports only the system's DLLs: $imports" only_allowed
expect_success "version resource $version" has "FILEVERSION ${version//./, }, 0"
expect_success "manifest: common controls 6" has 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""'
expect_success "manifest: per-monitor DPI awareness" has 'PerMonitorV2'
expect_success "manifest: UTF-8 code page" has '>UTF-8</activeCodePage>'

finish
