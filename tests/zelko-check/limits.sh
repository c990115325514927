#!/usr/bin/env bash
# zelko-check at the system's limits, beside md5sum under the same limits:
# where no thread can be made (ulimit -v, and ulimit -u for a user other
# than root) it checks with the threads it has, down to none; with few
# descriptors (ulimit -n from 4) it says "Too many open files" only where
# md5sum does, and never FAILED where md5sum says OK. Lists both as files
# and piped.
# Usage: tests/zelko-check/limits.sh TOOL   (a native build)
set -euo pipefail
source "$(dirname "$0")/harness.sh"

for i in $(seq 12); do printf 'file %s\n' "$i" > "f$i"; done
md5sum f* > all.md5
# The sanitizers' runtimes that the tool loads. (Read once: grep -q closing
# a pipe from ldd early fails the pipeline under pipefail.)
runtimes=$(ldd "${tool[0]}")

# Descriptors above the standard three that the test was started with
# would count against the limit.
close_inherited() {
  local fd
  for fd in $(ls "/proc/$BASHPID/fd"); do
    [ "$fd" -le 2 ] || eval "exec $fd>&-"
  done
}

# Runs the command under the limit, list from a file and piped: status,
# output and errors as md5sum's would read.
limited() { # ulimit-option value how(file|pipe) command...
  local option=$1 value=$2 how=$3; shift 3
  status=0
  if [ "$how" = file ]; then
    (close_inherited; ulimit "$option" "$value"; exec "$@" -c all.md5) > run.out 2> run.err || status=$?
  else
    cat all.md5 | (close_inherited; ulimit "$option" "$value"; exec "$@" -c) > run.out 2> run.err || status=$?
  fi
  sed -i 's/^md5sum:/zelko-check:/; s/all\.md5/-/; s/standard input/-/' run.err
  result="$status:$(cat run.out):$(cat run.err)"
}

# Beside md5sum under the same limit: the same, or OK for a file md5sum
# could not open for want of a descriptor.
beside_md5sum() { # what ulimit-option value how tool-arguments...
  local what=$1 option=$2 value=$3 how=$4; shift 4
  limited "$option" "$value" "$how" md5sum
  local expected=$result expected_out
  expected_out=$(cat run.out)
  limited "$option" "$value" "$how" "${tool[@]}" "$@"
  if [ "$result" != "$expected" ] && [ "$expected_out" != "$(md5sum -c all.md5)" ]; then
    local kept=$(paste -d'|' <(printf '%s\n' "$expected_out") run.out |
                 awk -F'|' '$1 != $2 && !($1 ~ /: FAILED open or read$/ && $2 == substr($1, 1, length($1) - 19) "OK")' | wc -l)
    [ "$kept" = 0 ] && ! grep -v 'Too many open files\|WARNING' run.err > /dev/null && expected=$result
  fi
  expect_equal "$what" "$expected" "$result"
}

for how in file pipe; do
  for jobs in 1 8; do
    # (ThreadSanitizer's runtime opens descriptors of its own while the
    # workers, which share one table under it, race for the last few.
    # UBSan's type check probes memory through a pipe of its own, which it
    # cannot make with fewer than 6, and then calls every object invalid.)
    limits="4 5 6 7 8"
    ! grep -q libubsan <<< "$runtimes" || limits="6 7 8"
    ! { [ "$jobs" != 1 ] && grep -q libtsan <<< "$runtimes"; } || limits=
    for files in $limits; do
      beside_md5sum "-j $jobs, list as a $how, ulimit -n $files" -n "$files" "$how" -j "$jobs"
    done
    # Enough address space for the program, too little for a thread's stack
    # (a sanitizer's runtime alone needs far more).
    for memory in $(grep -q 'lib[at]san' <<< "$runtimes" || echo 30000 60000); do
      beside_md5sum "-j $jobs, list as a $how, ulimit -v $memory" -v "$memory" "$how" -j "$jobs"
    done
  done
done

# The number of processes counts only for a user other than root.
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null; then
  chmod -R a+rX "$work"
  # LeakSanitizer stops the program's threads at its end from a thread of
  # its own, which this limit refuses it.
  no_leak_check=(env)
  ! grep -q libasan <<< "$runtimes" || no_leak_check=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
  for processes in 1 2; do
    status=0
    setpriv --reuid=65534 --regid=65534 --clear-groups -- "${no_leak_check[@]}" \
      bash -c 'ulimit -u "$1"; shift; exec "$@" -j 8 -c all.md5' - "$processes" "${tool[@]}" > run.out 2> run.err || status=$?
    expect_equal "-j 8, ulimit -u $processes" "0:$(md5sum -c all.md5):" "$status:$(cat run.out):$(cat run.err)"
  done
fi

finish
