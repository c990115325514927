#!/usr/bin/env bash
# Checks what zelko-verify.exe promises from its headers and resources: a
# GUI program that imports only the system's window, drawing and shell DLLs
# and the C library of the system (its C++ runtime is linked in, and
# ZELKO.dll is loaded at run time, not imported), with a version resource
# a manifest that asks for common controls 6, per-monitor DPI awareness, long
# paths and the UTF-8 code page, and an icon of its own in every size
# Windows shows (the first group icon, which Explorer takes).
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
check "manifest: long paths" has '>true</longPathAware>'

# windres writes each group icon's entries as "width height colors pad"
# in octal escapes; a width of 0 is 256.
first_icon_sizes=$(awk '/RT_GROUP_ICON/ { group++ } group == 1 && /Element no/' <<< "$resources" |
  sed -n 's/^[[:space:]]*"\\\([0-7]*\).*/\1/p' |
  while read -r octal; do size=$((8#$octal)); echo $((size == 0 ? 256 : size)); done | sort -n | tr '\n' ' ')
check "first icon in 16, 24, 32, 48 and 256 pixels: $first_icon_sizes" [ "$first_icon_sizes" = "16 24 32 48 256 " ]
first_icon_name=$(grep -m1 'RT_GROUP_ICON' <<< "$resources" | cut -d' ' -f1)
check "the icon is the program's first (named $first_icon_name)" [ "$first_icon_name" = 1 ]

[ "$failures" -eq 0 ]
