#!/usr/bin/env bash
# Checks what zelko-verify.exe promises from its headers and resources: a
# GUI program that imports only the system's window, drawing and shell DLLs
# and the C library of the system (its C++ runtime is linked in, and
# ZELKO.dll is loaded at run time, not imported), with a version resource
# a manifest that asks for common controls 6, per-monitor DPI awareness, long
# paths and the UTF-8 code page, and an icon of its own in every size
# Windows shows (the first group icon, which Explorer takes).
# Usage: tests/zelko-verify/check_program_layout.sh ZELKO-VERIFY.EXE WINDRES VERSION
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
expect_success "manifest: long paths" has '>true</longPathAware>'

# windres writes each group icon's entries as "width height colors pad"
# in octal escapes; a width of 0 is 256.
first_icon_sizes=$(awk '/RT_GROUP_ICON/ { group++ } group == 1 && /Element no/' <<< "$resources" |
  sed -n 's/^[[:space:]]*"\\\([0-7]*\).*/\1/p' |
  while read -r octal; do size=$((8#$octal)); echo $((size == 0 ? 256 : size)); done | sort -n | tr '\n' ' ')
expect_success "first icon in 16, 24, 32, 48 and 256 pixels: $first_icon_sizes" [ "$first_icon_sizes" = "16 24 32 48 256 " ]
first_icon_name=$(grep -m1 'RT_GROUP_ICON' <<< "$resources" | cut -d' ' -f1)
expect_success "the icon is the program's first (named $first_icon_name)" [ "$first_icon_name" = 1 ]

finish
