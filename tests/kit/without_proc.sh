#!/bin/sh
# Runs the kit's rule once more where /proc cannot reopen a descriptor, so
# that the held file falls back to being held open for reading: in a mount
# namespace of the test's own, an empty folder hides the test's
# /proc/PID/fd and its first thread's /proc/PID/task/PID/fd (the rest of
# /proc stays, as the sanitizers read it).
# Skipped (77) where no such namespace can be made.
# Usage: without_proc.sh HOST_KIT_TEST
unshare --mount --propagation private true 2> /dev/null || { echo "skipped: no mount namespace here"; exit 77; }
empty=$(mktemp -d)
trap 'rmdir "$empty"' EXIT
# The shell's process becomes the test's by exec, and keeps its PID.
unshare --mount --propagation private sh -c \
  'mount --bind "$1" /proc/$$/fd && mount --bind "$1" /proc/$$/task/$$/fd && exec "$2" --gtest_filter="Kit/*:FileCheckSize.*"' sh "$empty" "$1"
