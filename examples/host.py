#!/usr/bin/env python3
"""A small host of ZELKO in Python, through ctypes: verifies one file
against its MD5 digest, as host.c does.

Usage: host.py [--library PATH] [--no-progress] FILE DIGEST
  prints "FILE: OK" (exit 0) or "FILE: FAILED" (exit 1); exit 2 for a usage
  error, a text that is no digest or a name the library cannot be given.

It runs on Linux (libzelko.so.0) and on 64-bit Windows (ZELKO.dll under a
64-bit Python), where the progress method is a plain C function that ctypes
can make. 32-bit ZELKO.dll calls its method in a register form that ctypes
cannot make, so a 32-bit Python is refused.
"""
import argparse
import ctypes
import os
import re
import sys

# bool method(void *object, int32_t perMille)
ProgressMethod = ctypes.CFUNCTYPE(ctypes.c_bool, ctypes.c_void_p, ctypes.c_int32)


def load_library(path=None):
    """CheckMD5 from the library at path, or from the system's search."""
    if os.name == "nt":
        if ctypes.sizeof(ctypes.c_void_p) != 8:
            raise OSError("32-bit ZELKO.dll calls its method in a register form that ctypes cannot make")
        library = ctypes.WinDLL(path or "ZELKO.dll")
    else:
        library = ctypes.CDLL(path or "libzelko.so.0")
    check = library.CheckMD5
    # The method as c_void_p, which takes a ProgressMethod and also None,
    # the null pointer that means no method.
    check.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_void_p, ctypes.c_void_p]
    check.restype = ctypes.c_bool
    return check


def is_digest_text(text):
    """zelko.h's ZelkoIsDigestText: 32 hexadecimal digits and nothing else."""
    return re.fullmatch(r"[0-9A-Fa-f]{32}", text) is not None


def library_name(path):
    """The bytes CheckMD5 opens the file by: on Windows a full path in the
    ANSI code page (strict, so that no look-alike replaces a character the
    code page lacks), \\\\server\\share as UNC\\server\\share; on Linux the
    path's own bytes."""
    if os.name != "nt":
        return os.fsencode(path)
    full = os.path.abspath(path)
    if full.startswith("\\\\?\\"):
        full = full[4:]
    elif full.startswith("\\\\"):
        full = "UNC\\" + full[2:]
    return full.encode("mbcs", "strict")


def check_md5(check, path, digest, on_progress=None):
    """CheckMD5 with on_progress(per_mille) -> bool as the method, or no
    method at all when on_progress is None (None goes as the null pointer).
    ctypes cannot pass an exception through the library: it would print it,
    leave the method's answer unset and let the run go on. So an exception
    that on_progress raises stops the call, and is raised again here once
    the call has returned."""
    raised = []

    def method(_object, per_mille):
        try:
            return bool(on_progress(per_mille))
        except BaseException as error:  # KeyboardInterrupt too: the call must stop
            raised.append(error)
            return False

    matches = check(library_name(path), digest.encode("ascii"), ProgressMethod(method) if on_progress else None, None)
    if raised:
        raise raised[0]
    return matches


def main():
    parser = argparse.ArgumentParser(description="Verify FILE against its MD5 DIGEST through ZELKO.")
    parser.add_argument("--library", help="the library to load (default: the system's search)")
    parser.add_argument("--no-progress", action="store_true", help="pass no progress method")
    parser.add_argument("file")
    parser.add_argument("digest")
    arguments = parser.parse_args()
    if not is_digest_text(arguments.digest):
        print(f"host.py: '{arguments.digest}' is not an MD5 digest (32 hexadecimal digits)", file=sys.stderr)
        return 2
    try:
        check = load_library(arguments.library)
    except OSError as error:
        print(f"host.py: {error}", file=sys.stderr)
        return 2

    def show(per_mille):
        print(f"\r{per_mille // 10:3d}%", end="", file=sys.stderr, flush=True)
        return True

    try:
        matches = check_md5(check, arguments.file, arguments.digest, None if arguments.no_progress else show)
    except UnicodeEncodeError:
        print(f"host.py: {arguments.file}: the name does not fit the ANSI code page", file=sys.stderr)
        return 2
    if not arguments.no_progress:
        print("\r    \r", end="", file=sys.stderr)
    print(f"{arguments.file}: {'OK' if matches else 'FAILED'}")
    return 0 if matches else 1


if __name__ == "__main__":
    sys.exit(main())
