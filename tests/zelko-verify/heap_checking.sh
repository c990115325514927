# Sourced after virtual_screen.sh by the tests that run zelko-verify.exe
# under wine's heap checking: freed blocks are filled and checked, so a
# window that reads what it has freed shows it (wine's "err:heap" lines, a
# crash, a wrong path or verdict).

# wine itself rather than the build's runner, which silences wine: its heap
# reports are what the test reads. FLG_HEAP_ENABLE_TAIL_CHECK,
# FLG_HEAP_ENABLE_FREE_CHECK and FLG_HEAP_VALIDATE_PARAMETERS for the
# program alone.
runner=wine
export WINEDEBUG=err+heap,warn+heap
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Image File Execution Options\zelko-verify.exe' \
  /v GlobalFlag /t REG_DWORD /d 0x70 /f > /dev/null 2>&1
wineserver -w

# heap_clean CASE: wine found no block written after its end or after its
# free, and no free of what was not allocated.
heap_clean() {
  if grep -q 'err:heap' "${log%.log}.err"; then
    fail "$1: wine's heap checking reports:" "$(grep 'err:heap' "${log%.log}.err" | sort | uniq -c | head -5)"
  else
    pass "$1: nothing for wine's heap checking to report"
  fi
}
