// The lists, read in blocks, and the names the library opens for what
// they list, standard input among them.
#include "host_platform.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "standard_descriptors_posix.h"
#include "system_locale.h"

namespace {

constexpr size_t ReadBlockSize = 1 << 16;

// Standard input as an entry of a list reads on from where it stands, as
// md5sum reads it. CheckMD5 opens a name, which starts at the beginning:
// when standard input stands elsewhere, what remains of it is copied to an
// unnamed file for the library to verify. Held until the next such entry
// or until standard input is closed.
int standardInputCopy = -1;

void ReleaseStandardInputCopy()
{
    if (standardInputCopy >= 0)
        close(standardInputCopy);
    standardInputCopy = -1;
}

// A copy of what remains of standard input; false with the reason when it
// cannot be read or written (or Ctrl-C came).
bool CopyRestOfStandardInput(std::string *reason)
{
    const char *folder = getenv("TMPDIR");
    std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                          "/zelko-check-input-XXXXXX";
    const int copy = mkostemp(&pattern[0], O_CLOEXEC);
    if (copy < 0) {
        *reason = SystemReason(errno);
        return false;
    }
    unlink(pattern.c_str());
    std::vector<char> block(ReadBlockSize);
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, block.data(), block.size());
        if (InterruptRequested()) {
            *reason = SystemReason(EINTR);
            break;
        }
        if (got == 0) {
            standardInputCopy = copy;
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *reason = SystemReason(errno);
            break;
        }
        const ssize_t written = write(copy, block.data(), static_cast<size_t>(got));
        if (written != got) {
            *reason = SystemReason(written < 0 ? errno : ENOSPC);
            break;
        }
    }
    close(copy);
    return false;
}

bool StandardInputFileName(std::string *fileName, std::string *reason)
{
    ReleaseStandardInputCopy();
    struct stat status;
    if (ClosedAtStart(STDIN_FILENO)) {
        *reason = SystemReason(EBADF);
        return false;
    }
    if (fstat(STDIN_FILENO, &status) != 0) {
        *reason = SystemReason(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *reason = "not a regular file";
        return false;
    }
    const off_t offset = lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (offset == 0) {
        // At its start, standard input holds what the library reads when
        // it opens it by name: md5sum would read all of it, so standard
        // input now stands at its end.
        lseek(STDIN_FILENO, 0, SEEK_END);
        *fileName = "/dev/stdin";
        return true;
    }
    if (!CopyRestOfStandardInput(reason))
        return false;
    *fileName = "/proc/self/fd/" + std::to_string(standardInputCopy);
    return true;
}

// Standard input is opened again by its name; only a regular file works.
std::string SystemName(const std::string &path)
{
    return path == "-" ? "/dev/stdin" : path;
}

} // namespace

bool LibraryFileName(const std::string &path, std::string *fileName, std::string *reason, bool *)
{
    if (path == "-")
        return StandardInputFileName(fileName, reason);
    // The library opens the path as it stands, relative or not.
    *fileName = path;
    return true;
}

int64_t FileSizeOf(const std::string &path)
{
    struct stat status;
    return stat(SystemName(path).c_str(), &status) == 0 ? status.st_size : 0;
}

bool OpenList(const std::string &path, ListHandle *list, std::string *reason)
{
    if (path == "-") {
        *list = STDIN_FILENO;
        return true;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *reason = SystemReason(errno);
        return false;
    }
    *list = fd;
    return true;
}

ptrdiff_t ReadList(ListHandle list, char *buffer, size_t size, std::string *reason)
{
    if (list == STDIN_FILENO && ClosedAtStart(STDIN_FILENO)) {
        *reason = SystemReason(EBADF);
        return -1;
    }
    for (;;) {
        // Waits for the list or for Ctrl-C, whichever comes first: a signal
        // that lands just before a blocking read would not cut it short, so
        // it is held back until the wait lets it in. Ctrl-C reaches this
        // thread, the first, alone (KeepInterruptFromThisThread).
        sigset_t interrupt, previous;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
        pollfd wait = {static_cast<int>(list), POLLIN, 0};
        const int waited = InterruptRequested() ? 0 : ppoll(&wait, 1, nullptr, &previous);
        const int error = errno;
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (waited < 0 && error != EINTR) {
            *reason = SystemReason(error);
            return -1;
        }
        if (InterruptRequested())
            return 0;
        const ssize_t got = read(static_cast<int>(list), buffer, size);
        if (got >= 0)
            return got;
        if (errno == EINTR && InterruptRequested())
            return 0;
        if (errno != EINTR) {
            *reason = SystemReason(errno);
            return -1;
        }
    }
}

void CloseList(ListHandle list)
{
    if (list != STDIN_FILENO)
        close(static_cast<int>(list));
}

bool ListReadsMayWait(ListHandle list)
{
    struct stat status;
    return fstat(static_cast<int>(list), &status) != 0 || !S_ISREG(status.st_mode);
}

bool CloseStandardInput(std::string *reason)
{
    ReleaseStandardInputCopy();
    if (ClosedAtStart(STDIN_FILENO)) {
        *reason = SystemReason(EBADF);
        return false;
    }
    if (close(STDIN_FILENO) == 0)
        return true;
    *reason = SystemReason(errno);
    return false;
}

