#!/usr/bin/env python3
"""zelko-check beside md5sum -c, on random cases.

Each case is a folder of files in random states (matching, damaged, empty,
missing, folders, names a shell or a list finds hard), one or more check
lists that mix every line form md5sum reads, and a command line of random
options; md5sum and zelko-check run on it, and their standard output,
standard error (md5sum's name replaced by the tool's) and exit status must
be equal. On a native build some cases also read standard input from an
offset, inject read errors into both programs with strace, or race a file
against the library's first read of it (race_during_read.so). Where the
tool departs from md5sum on purpose the case says so and what md5sum is
given instead:
  - a FIFO or a device is refused as "not a regular file": md5sum checks a
    folder of the same name, and its "Is a directory" is read as that;
  - a UTF-8 byte-order mark at the start of a list is skipped: md5sum
    checks the list without it;
  - a read that fails once, inside the library only, is reported with a
    reason of its own: md5sum, whose one read fails, says "Input/output
    error" there.
Each case draws from its own generator, seeded by the run's seed and its
number, so that one case repeats alone with --seed S --only K.

Usage: fuzz/beside_md5sum.py [--seed S] [--cases N] [--only K]
                             [--race-shim race_during_read.so] TOOL [ARG...]
  e.g. build/native/zelko-check, or cmake/wine-run.sh build/win32/zelko-check.exe
"""

import argparse
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

EMPTY = hashlib.md5(b"").hexdigest()
BOM = b"\xef\xbb\xbf"

# Names that files may have. Windows holds fewer of them; any name can be
# listed as missing on both.
PORTABLE_NAMES = [b"plain.txt", b"with space", b" leading blank", b"trailing#hash", "café.txt".encode(),
                  "файл.txt".encode(), "日本.txt".encode(), b"it's", b"#hash first", b"sub/nested.txt",
                  b"a(b)c", b"x)y", b"MD5 (tricky)", b"-dash", b"{", b"@x", b"q=1"]
POSIX_NAMES = [b"back\\slash", b"new\nline", b"carriage\rreturn", b"tab\there", b"*star", b"trailing blank ",
               b"ends in backslash\\", b"bad byte \xff", b"it's\x01", b"\x01a'b\x01", b"esc\x1b[2J", b"a:b",
               b"q?", b"a*b", b"a|b"]
# Names that cannot exist on Windows, listed there as missing.
WINDOWS_MISSING_NAMES = [b"q?", b"a*b", b"a<b", b"a|b"]

OPTION_WORDS = ["--quiet", "--status", "--warn", "-w", "--strict", "--ignore-missing", "--qui", "--stat",
                "--ig", "--str", "--wa"]
BAD_OPTIONS = [["--s"], ["--s=1"], ["--frob"], ["-x"], ["--check=yes"], ["--tag"], ["-z"], ["--text"], ["-b"]]


class Case:
    """One case: the files, the lists, the command line and its departures."""

    def __init__(self, rng, windows, native_extras):
        self.rng = rng
        self.windows = windows
        self.files = {}       # name -> content (bytes), or None for a folder
        self.special = []     # names that the tool finds to be FIFOs or devices
        self.lists = []       # (name, bytes, with byte-order mark)
        self.stdin = None     # (content, offset) of standard input, a regular file
        self.env = {}
        self.fault = None     # (name, "once" or "always")
        self.race = None      # (name, "grow" or "remove")
        self.entries = []     # (name, digest) of every entry that names a file as it stands
        self._make(native_extras)

    def pick(self, seq):
        return seq[self.rng.randrange(len(seq))]

    def _make(self, native_extras):
        rng = self.rng
        names = PORTABLE_NAMES + ([] if self.windows else POSIX_NAMES)
        pool = rng.sample(names, rng.randint(1, min(8, len(names))))
        for name in pool:
            state = rng.randrange(10)
            if state < 6:
                self.files[name] = b"content %d\n" % rng.randrange(1000)
            elif state == 6:
                self.files[name] = b""
            elif state == 7:
                self.files[name] = None
            # else missing
        if not self.windows and rng.randrange(6) == 0:
            self.special.append(b"special%d" % rng.randrange(10))
        if not self.windows and rng.randrange(6) == 0:
            content = b"standard input %d\n" % rng.randrange(1000)
            self.stdin = (content, rng.choice([0, 0, rng.randrange(len(content) + 1)]))

        for k in range(rng.choice([1, 1, 2, 3])):
            text = b"".join(self._line(pool) + b"\n" for _ in range(rng.randrange(7)))
            if text and rng.randrange(6) == 0:
                text = text[:-1]
            self.lists.append((b"l%d" % k, text, rng.randrange(12) == 0))

        # A fault or a race has one entry to act on: a file listed once,
        # with a plain name.
        listed = [name for name, _ in self.entries]
        once = [n for n in self.files if self.files[n] and listed.count(n) == 1 and re.match(rb"^[!-~]+$", n)]
        if once and rng.randrange(5) == 0:
            name = self.pick(once)
            if rng.randrange(2) == 0 and native_extras.get("strace"):
                # One failed read is told from a mismatch by the tool's own
                # reading: only a file that matches its digest is FAILED
                # open or read then, as md5sum says after its one read.
                digest = dict(self.entries)[name].decode().lower()
                matches = digest == hashlib.md5(self.files[name]).hexdigest()
                self.fault = (name, rng.choice(["once", "always"]) if matches else "always")
            elif native_extras.get("race_shim"):
                self.race = (name, rng.choice(["grow", "remove"]))

    def _digest(self, name):
        content = self.files.get(name) or b"other"
        if name == b"-" and self.stdin is not None:
            content, offset = self.stdin
            content = content[offset:] if self.rng.randrange(3) else content
        good = hashlib.md5(content).hexdigest()
        r = self.rng.randrange(10)
        if r < 6:
            return good
        if r == 6:
            return good.upper()
        if r == 7:
            return hashlib.md5(content + b"x").hexdigest()
        if r == 8:
            return good[1:]
        return good[:31] + "g"

    def _entry(self, pool):
        rng = self.rng
        choices = pool + self.special + ([b"-"] if self.stdin is not None else [])
        if self.windows:
            choices = choices + WINDOWS_MISSING_NAMES[:1]
        name = self.pick(choices)
        digest = self._digest(name).encode()
        shown, escape = name, b""
        if (rng.randrange(5) > 0) if re.search(rb"[\\\n\r]", name) else rng.randrange(8) == 0:
            escape = b"\\"
            shown = name.replace(b"\\", b"\\\\").replace(b"\n", b"\\n").replace(b"\r", b"\\r")
        if rng.randrange(12) == 0:
            shown += b"\\q"
        else:
            self.entries.append((name, digest))
        lead = b"  \t "[: (1 + rng.randrange(3)) if rng.randrange(12) == 0 else 0]
        form = rng.randrange(8)
        if form < 3:
            return lead + escape + digest + b"  " + shown
        if form == 3:
            return lead + escape + digest + b" *" + shown
        if form == 4:
            return lead + escape + digest + b" " + shown
        if form == 5:
            return lead + escape + b"MD5 (" + shown + b") = " + digest
        if form == 6:
            return lead + escape + b"MD5(" + shown + b")= " + digest
        return lead + escape + b"MD5 (" + shown + b")=" + digest

    def _line(self, pool):
        r = self.rng.randrange(20)
        if r == 0:
            return b""
        if r == 1:
            return b"# " + self.pick(pool)
        if r == 2:
            return b"not a checksum line"
        if r == 3:
            return self._entry(pool) + b"\r"
        return self._entry(pool)

    def arguments(self):
        """The command line after the program's name, md5sum's and the tool's alike."""
        rng = self.rng
        options = [self.pick(OPTION_WORDS) for _ in range(rng.randrange(4))]
        if rng.randrange(40) == 0:
            options += self.pick(BAD_OPTIONS)
        operands = [name for name, _, _ in self.lists]
        if self.stdin is None and rng.randrange(10) == 0:
            operands = [b"-" if operand == b"l0" else operand for operand in operands]
        words = [o.encode() for o in options]
        cut = rng.randrange(len(words) + 1)
        arguments = [b"-c"] + words[:cut] + operands + words[cut:]
        if rng.randrange(15) == 0:
            self.env["POSIXLY_CORRECT"] = "1"
        return arguments

    def write(self, folder, for_md5sum):
        """The files as md5sum or the tool is to find them."""
        for name, content in self.files.items():
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if content is None:
                os.makedirs(path, exist_ok=True)
            else:
                with open(path, "wb") as f:
                    f.write(content)
        for name in self.special:
            path = os.path.join(folder, name)
            if for_md5sum:
                os.makedirs(path, exist_ok=True)
            elif name[-1] % 2:
                os.mkfifo(path)
            else:
                os.symlink("/dev/null", path)
        for name, text, bom in self.lists:
            with open(os.path.join(folder, name), "wb") as f:
                f.write((BOM if bom and not for_md5sum else b"") + text)
        if self.stdin is not None:
            with open(os.path.join(folder, b".stdin"), "wb") as f:
                f.write(self.stdin[0])


def run(command, folder, case, arguments, strace):
    env = dict(os.environ, LC_ALL="C.UTF-8", **case.env)
    # A sanitized build lets a shim come before its runtime, and finds no
    # leaks under ptrace.
    sanitizer = [env["ASAN_OPTIONS"]] if env.get("ASAN_OPTIONS") else []
    prefix = []
    if case.fault is not None and strace:
        name, times = case.fault
        when = "1" if times == "once" and strace == "tool" else "1+"
        prefix = ["strace", "-f", "-qq", "-o", "/dev/null", "-P", os.path.join(folder, name), "-e", "trace=read",
                  "-e", "inject=read:error=EIO:when=" + when]
        env["ASAN_OPTIONS"] = ":".join(sanitizer + ["detect_leaks=0"])
    if case.race is not None and strace == "tool":
        env.update(LD_PRELOAD=case.race_shim, ASAN_OPTIONS=":".join(sanitizer + ["verify_asan_link_order=0"]),
                   ZELKO_RACE=case.race[1],
                   ZELKO_RACE_FILE=os.path.join(folder, case.race[0]).decode(errors="surrogateescape"))
    stdin = subprocess.DEVNULL
    if case.stdin is not None:
        stdin = open(os.path.join(folder, b".stdin"), "rb")
        stdin.seek(case.stdin[1])
    try:
        done = subprocess.run(prefix + command + arguments, cwd=folder, env=env, stdin=stdin,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    finally:
        if stdin is not subprocess.DEVNULL:
            stdin.close()
    return done.returncode, done.stdout, done.stderr


def quoted_departures(case, err):
    """md5sum's words where the tool departs on purpose, as the tool says them."""
    for name in case.special:
        err = err.replace(b"md5sum: " + name + b": Is a directory\n", b"md5sum: " + name + b": not a regular file\n")
    return err


def expected_outcome(case, folder, arguments):
    """md5sum's run, with the case's departures applied."""
    if case.race is not None:
        name, race = case.race
        if race == "grow":  # md5sum reads the file as the tool's library finds it on its second read
            with open(os.path.join(folder, name), "ab") as f:
                f.write(b"grown\n")
    status, out, err = run(["md5sum"], folder, case, arguments, strace="md5sum")
    err = quoted_departures(case, err)
    err = err.replace(b"md5sum: ", b"zelko-check: ").replace(b"Try 'md5sum --help'", b"Try 'zelko-check --help'")
    if case.fault is not None and case.fault[1] == "once":
        # The library's read failed; the host's reading of the same handle
        # then came to the expected digest.
        err = err.replace(b": Input/output error\n",
                          b": the file could not be read in full or changed while it was verified\n")
    return status, out, err


def unix_lines(text):
    return re.sub(rb"\r\n", b"\n", text)


def check_case(tool, windows, seed, number, work, native_extras):
    rng = random.Random("%d:%d" % (seed, number))
    case = Case(rng, windows, native_extras)
    case.race_shim = native_extras.get("race_shim")
    arguments = case.arguments()
    expected_folder = os.path.join(work, b"md5sum-%d" % number)
    actual_folder = os.path.join(work, b"tool-%d" % number)
    for folder, for_md5sum in ((expected_folder, True), (actual_folder, False)):
        os.makedirs(folder)
        case.write(folder, for_md5sum)
    expected = expected_outcome(case, expected_folder, arguments)
    # The tool's own option: its output must not depend on how many files
    # it verifies at once.
    jobs = [b"-j", rng.choice([b"1", b"3", b"8"])]
    status, out, err = run(tool, actual_folder, case, jobs + arguments, strace="tool")
    actual = (status, unix_lines(out), unix_lines(err))
    same = expected == actual
    if same:
        shutil.rmtree(expected_folder, ignore_errors=True)
        shutil.rmtree(actual_folder, ignore_errors=True)
        return True, case
    print("DIFFERENT: seed %d, case %d (repeat: --seed %d --only %d)" % (seed, number, seed, number))
    print("  arguments: %r  environment: %r" % (arguments, case.env))
    print("  files: %r  special: %r  standard input: %r" % (case.files, case.special, case.stdin))
    print("  fault: %r  race: %r" % (case.fault, case.race))
    for name, text, bom in case.lists:
        print("  list %r%s: %r" % (name, " (with a byte-order mark)" if bom else "", text))
    print("  md5sum:      %r" % (expected,))
    print("  zelko-check: %r" % (actual,))
    return False, case


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--cases", type=int, default=300)
    parser.add_argument("--only", type=int, default=None)
    parser.add_argument("--race-shim", default=None)
    parser.add_argument("tool", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    if not options.tool:
        parser.error("TOOL is missing")
    tool = [os.path.abspath(word) if os.path.exists(word) else word for word in options.tool]
    windows = any(word.endswith(".exe") for word in tool)
    seed = options.seed if options.seed is not None else random.SystemRandom().randrange(1 << 31)
    native_extras = {}
    if not windows:
        native_extras["strace"] = shutil.which("strace") is not None
        if options.race_shim:
            native_extras["race_shim"] = os.path.abspath(options.race_shim)
    numbers = [options.only] if options.only is not None else range(options.cases)
    print("seed %d, %d cases%s" % (seed, len(numbers), " (Windows build)" if windows else ""))
    work = os.path.realpath(tempfile.mkdtemp(prefix="beside-md5sum-")).encode()
    # ld.so splits LD_PRELOAD at spaces: a shim whose path holds one is
    # preloaded through a link in a folder of the run's own.
    preload = None
    if native_extras.get("race_shim"):
        preload = tempfile.mkdtemp(prefix="beside-md5sum-shim-")
        os.symlink(native_extras["race_shim"], os.path.join(preload, "shim.so"))
        native_extras["race_shim"] = os.path.join(preload, "shim.so")
    different = 0
    counts = {"special": 0, "bom": 0, "fault": 0, "race": 0, "stdin": 0}
    try:
        for number in numbers:
            same, case = check_case(tool, windows, seed, number, work, native_extras)
            different += not same
            counts["special"] += bool(case.special)
            counts["bom"] += any(bom for _, _, bom in case.lists)
            counts["fault"] += case.fault is not None
            counts["race"] += case.race is not None
            counts["stdin"] += case.stdin is not None
    finally:
        if not os.environ.get("ZELKO_KEEP"):
            shutil.rmtree(work, ignore_errors=True)
            if preload:
                shutil.rmtree(preload, ignore_errors=True)
    print("%d cases, %d different; with a FIFO or device %d, a byte-order mark %d, an injected read error %d,"
          " a race %d, standard input %d" % (len(numbers), different, counts["special"], counts["bom"],
                                             counts["fault"], counts["race"], counts["stdin"]))
    return 1 if different else 0


if __name__ == "__main__":
    sys.exit(main())
