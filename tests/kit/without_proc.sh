#!/bin/sh
# Runs the kit's rule once more where /proc is not mounted (a mount
# namespace of the test's own), so that the held file falls back to being
# held open for reading. Skipped (77) where no such namespace can be made.
# Usage: without_proc.sh HOST_KIT_TEST
# The leak checker needs /proc; leaks are looked for in the kit's own run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unshare --mount --propagation private true 2> /dev/null || { echo "skipped: no mount namespace here"; exit 77; }
exec unshare --mount --propagation private sh -c 'umount -l /proc && exec "$1" --gtest_filter="Kit/*:FileCheckSize.*"' sh "$1"
