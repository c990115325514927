// The platform operations on POSIX systems. The path's bytes are taken as
// they are: no prefix and no code-page conversion apply here.
#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

bool PrepareSystemPath(const char *fileName, SystemPath *path)
{
    char *copy = strdup(fileName != nullptr ? fileName : "");
    if (copy == nullptr)
        return false;
    path->text = copy;
    path->converted = nullptr;
    return true;
}

void ReleaseSystemPath(SystemPath *path)
{
    free(path->text);
}

PlatformFile OpenForReading(const SystemPath *path, int64_t *size)
{
    // Non-blocking, so that opening a FIFO without a writer cannot hang; what
    // is not a regular file is refused afterwards, as Windows refuses a
    // directory. The status that tells a regular file also gives its size.
    const int fd = open(static_cast<const char *>(path->text), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return InvalidFile;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return InvalidFile;
    }
    static_assert(sizeof status.st_size == 8, "64-bit file sizes");
    *size = status.st_size;
    return fd;
}

void CloseFile(PlatformFile file)
{
    close(static_cast<int>(file));
}

void RewindFile(PlatformFile)
{
    // Measured by its status, the file is still at its start.
}

uint32_t ReadFromFile(PlatformFile file, void *buffer, uint32_t requested)
{
    // A regular file delivers all it has up to the request, as on Windows;
    // only a signal can cut a read short, and then it goes on.
    unsigned char *next = static_cast<unsigned char *>(buffer);
    uint32_t delivered = 0;
    while (delivered < requested) {
        const ssize_t got = read(static_cast<int>(file), next + delivered, requested - delivered);
        if (got > 0)
            delivered += static_cast<uint32_t>(got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    return delivered;
}

bool FileHasEnded(PlatformFile file)
{
    // Others may write the file while it is read, and some files (those of
    // /proc) report a size of 0 whatever they hold: only a read that
    // delivers nothing shows the end.
    unsigned char beyond;
    ssize_t got;
    do
        got = read(static_cast<int>(file), &beyond, 1);
    while (got < 0 && errno == EINTR);
    return got == 0;
}

uint32_t ReadPieceSize()
{
    // A piece this small is still in the processor's cache when the engine
    // reads it, where a whole chunk copied by the kernel would not be.
    return 0x10000;
}

void *AllocateReadBuffer(uint32_t size)
{
    // One piece, which the C library serves from memory it already holds:
    // mapping and unmapping it on every call would queue concurrent calls
    // on the process's address space.
    return malloc(size);
}

void ReleaseReadBuffer(void *buffer, uint32_t)
{
    free(buffer);
}
