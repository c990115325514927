#!/usr/bin/env python3
"""examples/host.py, the ctypes host, against the real libzelko.so, and what
the host authors' guide tells about CheckMD5, checked through it:
  - progress calls: one for an empty file, else ceil(S / C), C = 512 KiB
    up to 32 MiB and 4 MiB above, with no cap (sparse files), the last one
    1000, never decreasing;
  - None as the method means no progress calls; a false answer stops at once,
    and so does an exception in the method, which check_md5 raises again;
  - the lenient parse: texts that are no digest still match, and
    ZelkoIsDigestText's rule (mirrored in host.py) refuses each of them;
  - the command line: OK 0, FAILED 1, a text that is no digest 2.
Digests come from hashlib, not from the library.
Usage: tests/sdk/python_host.py LIBRARY HOST_PY WORK_DIR"""
import hashlib
import os
import shutil
import subprocess
import sys

if len(sys.argv) != 4:
    sys.exit("usage: python_host.py LIBRARY HOST_PY WORK_DIR")
library, host_py, work = sys.argv[1:]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
sys.dont_write_bytecode = True  # nothing written beside the source
sys.path.insert(0, os.path.dirname(os.path.abspath(host_py)))
import host  # noqa: E402 (examples/host.py, from its folder)
check = host.load_library(library)
failures = 0


def expect(description, expected, actual):
    global failures
    if expected == actual:
        print(f"ok: {description}")
    else:
        failures += 1
        print(f"FAILED: {description}\n  expected: {expected}\n  actual:   {actual}")


def sized(name, size, content=b""):
    """A file of size bytes: content, then a hole."""
    path = os.path.join(work, name)
    with open(path, "wb") as file:
        file.write(content)
        file.truncate(size)
    return path


def digest_of(path):
    md5 = hashlib.md5()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            md5.update(block)
    return md5.hexdigest()


MiB = 1 << 20
for size, calls in [(0, 1), (1, 1), (524288, 1), (1000000, 2), (32 * MiB, 64), (32 * MiB + 1, 9), (256 * MiB + 1, 65)]:
    path = sized(f"file-{size}", size, b"zelko")
    values = []
    answer = host.check_md5(check, path, digest_of(path), lambda per_mille: values.append(per_mille) or True)
    expect(f"{size} bytes: true, {calls} progress calls, the last 1000, never decreasing",
           (True, calls, 1000, True), (answer, len(values), values[-1], values == sorted(values)))

abc = sized("abc", 3, b"abc")
expect("None as the method: true", True, host.check_md5(check, abc, digest_of(abc), None))
two_chunks = sized("two-chunks", 1000000, b"zelko")
values = []
expect("false at the first call: false, one call", (False, 1),
       (host.check_md5(check, two_chunks, digest_of(two_chunks), lambda v: values.append(v) and False), len(values)))

# An exception in the method stops the call at once and reaches the caller,
# not a true answer after every chunk.
values = []


def raising(per_mille):
    values.append(per_mille)
    raise ValueError("stop")


try:
    outcome = host.check_md5(check, two_chunks, digest_of(two_chunks), raising)
except ValueError as error:
    outcome = f"raised {error}"
expect("an exception in the method: raised after one call", ("raised stop", 1), (outcome, len(values)))

# A file whose digest ends in 00, so that its 31-digit truncation matches.
for counter in range(100000):
    content = b"zelko %d" % counter
    if hashlib.md5(content).hexdigest().endswith("00"):
        break
ends_in_00 = sized("ends-in-00", len(content), content)
empty = sized("empty", 0)
lenient = [
    ("'zz' in place of '00'", empty, "d41d8cd98fzzb204e9800998ecf8427e"),
    ("two spaces in place of '00'", empty, "d41d8cd98f  b204e9800998ecf8427e"),
    ("the 31-digit truncation of a digest ending in 00", ends_in_00, digest_of(ends_in_00)[:31]),
    ("a 33rd digit after the digest", empty, "d41d8cd98f00b204e9800998ecf8427e0"),
]
for description, path, text in lenient:
    expect(f"lenient parse: {description} matches, and is no digest text", (True, False),
           (host.check_md5(check, path, text, None), host.is_digest_text(text)))
expect("the digest itself matches, and is a digest text", (True, True),
       (host.check_md5(check, empty, digest_of(empty), None), host.is_digest_text(digest_of(empty))))

for description, arguments, status, output in [
    ("right digest", [abc, digest_of(abc)], 0, f"{abc}: OK\n"),
    ("wrong digest", ["--no-progress", abc, "0" * 32], 1, f"{abc}: FAILED\n"),
    ("no digest text", [empty, "d41d8cd98fzzb204e9800998ecf8427e"], 2, ""),
]:
    run = subprocess.run([sys.executable, host_py, "--library", library, *arguments], capture_output=True, text=True)
    expect(f"host.py, {description}: status and output", (status, output), (run.returncode, run.stdout))

if failures:
    sys.exit(f"{failures} check(s) failed")
print("all Python host checks passed")
