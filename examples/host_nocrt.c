/* A host that needs nothing of a C runtime or of a vendor's headers: it
 * declares the few kernel32 calls it makes, and its entry point, HostMain, is
 * its own. So every toolchain builds it as it stands: MinGW GCC and Clang, and
 * clang-cl with lld-link where no MSVC headers or libraries are at hand (the
 * host authors' guide gives the lines; kernel32-x86.def and kernel32-x64.def
 * make the kernel32 import library that lld-link needs).
 *
 * In its working folder it expects fixture.bin and fixture.md5 (md5sum's
 * line for it, the digest first). It verifies the file with the right digest,
 * with a wrong one, and stopping at the first progress call, writes one line
 * and exits 0 exactly when every answer and every progress call was right. */
#include <zelko/zelko.h>

/* Compiled as C++ too: the system's calls and the entry point keep C names. */
#ifdef __cplusplus
#define HOST_C extern "C"
#else
#define HOST_C
#endif
typedef void *Handle;
#define ZELKO_IMPORT HOST_C __declspec(dllimport)
ZELKO_IMPORT Handle __stdcall CreateFileA(const char *name, unsigned long access, unsigned long share,
                                          void *security, unsigned long disposition,
                                          unsigned long attributes, Handle templateFile);
ZELKO_IMPORT int __stdcall ReadFile(Handle file, void *buffer, unsigned long size,
                                    unsigned long *done, void *overlapped);
ZELKO_IMPORT int __stdcall WriteFile(Handle file, const void *buffer, unsigned long size,
                                     unsigned long *done, void *overlapped);
ZELKO_IMPORT int __stdcall CloseHandle(Handle handle);
ZELKO_IMPORT unsigned long __stdcall GetFullPathNameA(const char *name, unsigned long size,
                                                      char *buffer, char **filePart);
ZELKO_IMPORT Handle __stdcall GetStdHandle(unsigned long which);
ZELKO_IMPORT void __stdcall ExitProcess(unsigned int status);

#define GenericRead 0x80000000ul
#define FileShareRead 1ul
#define OpenExisting 3ul
#define StandardOutput ((unsigned long)-11)
#define InvalidHandle ((Handle)(intptr_t)-1)

/* What the progress method saw; magic tells the host's own object from
 * anything else arriving in its place. */
struct Progress {
    uint32_t magic;
    int calls;
    int stopAtCall; /* 0: never stop */
    int32_t last;
    bool wrong; /* a foreign object, a value out of range or decreasing */
};
#define ProgressMagic 0x5A454C4Bu

/* The build may give the plain function a convention of its own. */
#ifndef HOST_PLAIN_CONVENTION
#define HOST_PLAIN_CONVENTION
#endif
static bool HOST_PLAIN_CONVENTION OnProgress(void *object, int32_t perMille)
{
    struct Progress *progress = (struct Progress *)object;
    if (progress == 0 || progress->magic != ProgressMagic)
        ExitProcess(3); /* nothing of the host's can be trusted any more */
    if (perMille < progress->last || perMille > 1000)
        progress->wrong = true;
    progress->last = perMille;
    progress->calls++;
    return progress->calls != progress->stopAtCall;
}
ZELKO_PROGRESS_ADAPTER(OnProgressAdapter, OnProgress);

static void Write(const char *text, unsigned long length)
{
    unsigned long done;
    WriteFile(GetStdHandle(StandardOutput), text, length, &done, 0);
}
#define WRITE(literal) Write(literal, sizeof literal - 1)

#define FAIL(literal)                                                                        \
    do {                                                                                     \
        WRITE("sdk host: FAILED: " literal "\r\n");                                         \
        ExitProcess(1);                                                                      \
    } while (0)

static int Verify(const char *path, const char *digest, int stopAtCall, struct Progress *progress)
{
    progress->magic = ProgressMagic;
    progress->calls = 0;
    progress->stopAtCall = stopAtCall;
    progress->last = 0;
    progress->wrong = false;
    return CheckMD5(path, digest, OnProgressAdapter, progress);
}

HOST_C void HostMain(void)
{
    char digest[33];
    unsigned long got = 0;
    const Handle list = CreateFileA("fixture.md5", GenericRead, FileShareRead, 0, OpenExisting, 0, 0);
    if (list == InvalidHandle)
        FAIL("cannot open fixture.md5");
    const int read = ReadFile(list, digest, 32, &got, 0);
    CloseHandle(list);
    digest[32] = 0;
    if (!read || got != 32)
        FAIL("fixture.md5 holds no digest");

    char path[1024];
    const unsigned long length = GetFullPathNameA("fixture.bin", sizeof path, path, 0);
    if (length == 0 || length >= sizeof path)
        FAIL("no full path for fixture.bin");

    struct Progress progress;
    if (!Verify(path, digest, 0, &progress))
        FAIL("the right digest did not match");
    if (progress.wrong || progress.calls < 2 || progress.last != 1000)
        FAIL("progress calls of the matching run");

    digest[0] = digest[0] == '0' ? '1' : '0';
    if (Verify(path, digest, 0, &progress))
        FAIL("a wrong digest matched");
    if (progress.wrong || progress.last != 1000)
        FAIL("progress calls of the mismatching run");

    digest[0] = digest[0] == '0' ? '1' : '0';
    if (Verify(path, digest, 1, &progress))
        FAIL("a stopped run answered true");
    if (progress.calls != 1)
        FAIL("the run went on after the method answered false");

    WRITE("sdk host: OK\r\n");
    ExitProcess(0);
}
