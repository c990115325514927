#!/bin/sh
# Runs the kit's rule once more where /proc is not mounted (a mount
# namespace of the test's own), so that the held file falls back to being
# held open for reading. Skipped (77) where no such namespace can be made.
# Usage: without_proc.sh HOST_KIT_TEST
unshare --mount --propagation private true 2> /dev/null || { echo "skipped: no mount namespace here"; exit 77; }
exec unshare --mount --propagation private sh -c 'umount -l /proc && exec "$1" --gtest_filter="Kit/*:FileCheckSize.*"' sh "$1"
