# What a PE image's headers say, for the layout checks (sourced, not run).
# Each reads the image with the objdump of its own processor.
#   pe_machine IMAGE         i386 or x86-64 (fails for anything else)
#   pe_headers IMAGE         objdump's private headers: imports, exports, flags
#   pe_imported_dlls IMAGE   the DLLs it imports, one a line, as written
#   pe_sections IMAGE        its section names, sorted, one a line

pe_machine() {
  # The x86-64 objdump reads both formats.
  local format
  format=$(x86_64-w64-mingw32-objdump -f "$1" | grep -o 'file format .*')
  case "$format" in
    "file format pei-i386") echo i386 ;;
    "file format pei-x86-64") echo x86-64 ;;
    *) echo "$1 is neither PE32 i386 nor PE32+ x86-64 ($format)" >&2; return 1 ;;
  esac
}
pe_objdump() {
  case "$(pe_machine "$1")" in
    i386) echo i686-w64-mingw32-objdump ;;
    x86-64) echo x86_64-w64-mingw32-objdump ;;
    *) return 1 ;;
  esac
}
pe_headers() { "$(pe_objdump "$1")" -p "$1"; }
pe_imported_dlls() { pe_headers "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }
pe_sections() { "$(pe_objdump "$1")" -h "$1" | awk '$1 ~ /^[0-9]+$/ {print $2}' | sort; }
