// The platform operations on POSIX systems. The path's bytes are taken as
// they are: no prefix and no code-page conversion apply here.
#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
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

PlatformFile OpenForReading(const SystemPath *path)
{
    // Non-blocking, so that opening a FIFO without a writer cannot hang; what
    // is not a regular file is refused afterwards, as Windows refuses a
    // directory.
    const int fd = open(static_cast<const char *>(path->text), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return InvalidFile;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return InvalidFile;
    }
    return fd;
}

void CloseFile(PlatformFile file)
{
    close(static_cast<int>(file));
}

int64_t FileSeek64(PlatformFile file, int64_t offset, SeekOrigin origin)
{
    static_assert(sizeof(off_t) == 8, "64-bit file offsets");
    static_assert(SeekFromStart == SEEK_SET && SeekFromEnd == SEEK_END,
                  "origins are the system's own");
    return lseek(static_cast<int>(file), offset, static_cast<int>(origin));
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

uint32_t ReadPieceSize()
{
    // A piece this small is still in the processor's cache when the engine
    // reads it, where a whole chunk copied by the kernel would not be.
    return 0x10000;
}

void *AllocatePages(uint32_t size)
{
    void *pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages != MAP_FAILED ? pages : nullptr;
}

void ReleasePages(void *pages, uint32_t size)
{
    munmap(pages, size);
}
