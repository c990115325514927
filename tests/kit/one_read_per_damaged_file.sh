#!/bin/sh
# zelko-check on a list of damaged files reads each of them once, on one
# job and on several: the library's read decides the mismatch, and the kit
# opens none of them again, by name or through /proc, to read it a second
# time. strace counts the opens for reading (the kit's own hold is a path
# descriptor, which reads nothing).
# Skipped (77) where strace cannot trace here.
# Usage: one_read_per_damaged_file.sh ZELKO_CHECK
set -eu
check=$(realpath "$1")
command -v strace > /dev/null && strace -f -o /dev/null true 2> /dev/null || { echo "skipped: no strace here"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for i in 1 2 3 4 5; do
  head -c 300000 /dev/urandom > "damaged$i"
done
# Each digest with its first digit changed: every file is damaged.
md5sum damaged* | sed 's/^0/x/; s/^[^x]/0/; s/^x/1/' > list.md5
status=0
for jobs in 1 4; do
  set +e
  strace -f -qq -e trace=open,openat -o trace "$check" -j "$jobs" -c list.md5 > out 2>&1
  code=$?
  set -e
  if [ "$code" -ne 1 ] || [ "$(grep -c ': FAILED$' out)" -ne 5 ]; then
    echo "-j $jobs: zelko-check said ($code):"
    cat out
    exit 1
  fi
  for i in 1 2 3 4 5; do
    reads=$(grep "\"damaged$i\"" trace | grep -cv O_PATH || true)
    [ "$reads" -eq 1 ] || { echo "-j $jobs: damaged$i opened for reading $reads times by its name"; status=1; }
  done
  # The only descriptor reopened through /proc is the folder that tells
  # whether /proc can reopen one at all.
  again=$(grep '"/proc/self/task/[0-9]*/fd/' trace | grep -cv O_DIRECTORY || true)
  [ "$again" -eq 0 ] || { echo "-j $jobs: $again held files opened again through /proc"; status=1; }
done
exit $status
