#include "host_platform.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wchar.h>
#include <wctype.h>

#include <atomic>
#include <vector>

#include "standard_descriptors_posix.h"

namespace {

// Set by the signal handler, read by every thread: a lock-free atomic is
// safe for both.
std::atomic<bool> interrupted(false);
static_assert(std::atomic<bool>::is_always_lock_free, "usable in a signal handler");
// A thread in a write of standard output or error that may wait (for a
// reader of a pipe): Ctrl-C, which reaches the first thread alone, cuts
// that write short with WakeSignal, which no thread blocks and whose
// handler does nothing else.
std::atomic<pid_t> writingThread(0);
static_assert(std::atomic<pid_t>::is_always_lock_free, "usable in a signal handler");
constexpr int WakeSignal = SIGURG;

constexpr size_t ReadBlockSize = 1 << 16;

void OnInterrupt(int)
{
    const int savedErrno = errno;
    interrupted.store(true);
    const pid_t writer = writingThread.load();
    if (writer != 0 && writer != gettid())
        tgkill(getpid(), writer, WakeSignal);
    errno = savedErrno;
}

void OnWake(int) {}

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
        *reason = strerror(errno);
        return false;
    }
    unlink(pattern.c_str());
    std::vector<char> block(ReadBlockSize);
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, block.data(), block.size());
        if (InterruptRequested()) {
            *reason = strerror(EINTR);
            break;
        }
        if (got == 0) {
            standardInputCopy = copy;
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *reason = strerror(errno);
            break;
        }
        const ssize_t written = write(copy, block.data(), static_cast<size_t>(got));
        if (written != got) {
            *reason = strerror(written < 0 ? errno : ENOSPC);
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
        *reason = strerror(EBADF);
        return false;
    }
    if (fstat(STDIN_FILENO, &status) != 0) {
        *reason = strerror(errno);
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

// After Ctrl-C only what goes out without waiting is written: a reader
// that stopped reading must not keep the tool from its end. True, with
// *count cut to what one write can take then, when fd takes some now.
bool WritableAtOnce(int fd, size_t *count)
{
    pollfd ready = {fd, POLLOUT, 0};
    if (poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0)
        return false;
    *count = *count < PIPE_BUF ? *count : PIPE_BUF;
    return true;
}

// Standard input is opened again by its name; only a regular file works.
std::string SystemName(const std::string &path)
{
    return path == "-" ? "/dev/stdin" : path;
}

} // namespace

bool StandardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) != 0;
}

int TerminalColumns()
{
    struct winsize size;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

void CatchInterrupt()
{
    // Started with Ctrl-C ignored (a shell's background job, nohup): it
    // stays ignored, as for any program.
    struct sigaction previous;
    if (sigaction(SIGINT, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
        return;
    // No SA_RESTART: a read of a file returns with EINTR instead of waiting
    // on.
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = OnWake;
    sigaction(WakeSignal, &action, nullptr);
}

bool InterruptRequested()
{
    return interrupted.load();
}

void KeepInterruptFromThisThread()
{
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
}

void KeepFilesToThisThread()
{
    // Threads that share a descriptor table take its one lock for every
    // open and close, and reference-count every file they use; a table of
    // its own (a copy of the shared one, the standard streams with it)
    // spares the thread both. Without it the thread shares on.
#if !defined(__SANITIZE_THREAD__)
    // (ThreadSanitizer takes a descriptor number for one file of the whole
    // process: one number open in two tables would look to it like a race.)
    unshare(CLONE_FILES);
#endif
}

size_t CharacterLength(const std::string &text, size_t at, bool *printable)
{
    const unsigned char first = static_cast<unsigned char>(text[at]);
    if (MB_CUR_MAX == 1) {
        *printable = isprint(first) != 0;
        return 1;
    }
    mbstate_t state = {};
    wchar_t character;
    const size_t length = mbrtowc(&character, text.data() + at, text.size() - at, &state);
    if (length == static_cast<size_t>(-1) || length == 0) {
        *printable = false;
        return 1;
    }
    if (length == static_cast<size_t>(-2)) { // cut off: the rest is one unprintable piece
        *printable = false;
        return text.size() - at;
    }
    *printable = iswprint(static_cast<wint_t>(character)) != 0;
    return length;
}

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
        *reason = strerror(errno);
        return false;
    }
    *list = fd;
    return true;
}

ptrdiff_t ReadList(ListHandle list, char *buffer, size_t size, std::string *reason)
{
    if (list == STDIN_FILENO && ClosedAtStart(STDIN_FILENO)) {
        *reason = strerror(EBADF);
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
            *reason = strerror(error);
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
            *reason = strerror(errno);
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
        *reason = strerror(EBADF);
        return false;
    }
    if (close(STDIN_FILENO) == 0)
        return true;
    *reason = strerror(errno);
    return false;
}

bool WriteText(Stream stream, const std::string &text)
{
    const int fd = stream == Stream::Output ? STDOUT_FILENO : STDERR_FILENO;
    if (ClosedAtStart(fd))
        return false;
    bool ok = true;
    writingThread.store(gettid());
    for (size_t written = 0; ok && written < text.size();) {
        size_t count = text.size() - written;
        if (InterruptRequested() && !WritableAtOnce(fd, &count)) {
            ok = false;
            break;
        }
        const ssize_t done = write(fd, text.data() + written, count);
        if (done < 0 && errno == EINTR)
            continue;
        ok = done > 0;
        written += ok ? static_cast<size_t>(done) : 0;
    }
    writingThread.store(0);
    return ok;
}

OutputClose CloseStandardOutput(std::string *reason)
{
    if (ClosedAtStart(STDOUT_FILENO)) {
        *reason = strerror(EBADF);
        return OutputClose::NotOpen;
    }
    if (close(STDOUT_FILENO) == 0)
        return OutputClose::Closed;
    *reason = strerror(errno);
    return errno == EBADF ? OutputClose::NotOpen : OutputClose::Failed;
}
