#include "held_file.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr size_t ReadBlockSize = 1 << 16;

int Descriptor(const HeldFile &file)
{
    return static_cast<int>(file.handle);
}

} // namespace

HeldOpen OpenHeldFile(const std::string &libraryName, HeldFile *file, std::string *reason)
{
    // A FIFO, a device or a socket is refused by what the name is, before
    // anything opens it: opening a FIFO would release a writer that waits
    // on it, and closing it unread would then kill that writer.
    struct stat named;
    if (stat(libraryName.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
        *reason = "not a regular file";
        return HeldOpen::Refused;
    }
    // As the library opens: without waiting for a FIFO's writer.
    const int fd = open(libraryName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        *reason = strerror(error);
        return error == ENOENT ? HeldOpen::Missing : HeldOpen::Refused;
    }
    struct stat status;
    const char *refusal = nullptr;
    if (fstat(fd, &status) != 0)
        refusal = strerror(errno);
    else if (S_ISDIR(status.st_mode))
        refusal = strerror(EISDIR);
    else if (!S_ISREG(status.st_mode))
        refusal = "not a regular file";
    else if (fcntl(fd, F_SETFL, 0) != 0)
        refusal = strerror(errno);
    if (refusal != nullptr) {
        *reason = refusal;
        close(fd);
        return HeldOpen::Refused;
    }
    file->handle = fd;
    return HeldOpen::Opened;
}

int64_t HeldFileSize(const HeldFile &file)
{
    struct stat status;
    return fstat(Descriptor(file), &status) == 0 ? status.st_size : -1;
}

HeldRead ReadHeldFile(const HeldFile &file, MD5_CTX *context, bool (*stopRequested)(const void *, int64_t),
                      const void *stopObject, std::string *reason)
{
    std::vector<unsigned char> block(ReadBlockSize);
    int64_t done = 0;
    for (;;) {
        const ssize_t got = read(Descriptor(file), block.data(), block.size());
        done += got > 0 ? got : 0;
        if (stopRequested(stopObject, done))
            return HeldRead::Stopped;
        if (got == 0)
            return HeldRead::Complete;
        if (got > 0) {
            MD5Update(context, block.data(), static_cast<uint32_t>(got));
        } else if (errno != EINTR) {
            *reason = strerror(errno);
            return HeldRead::Failed;
        }
    }
}

void CloseHeldFile(const HeldFile &file)
{
    close(Descriptor(file));
}
