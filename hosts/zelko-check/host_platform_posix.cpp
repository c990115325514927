#include "host_platform.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <locale.h>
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

namespace {

// Set by the signal handler, read by every thread: a lock-free atomic is
// safe for both.
std::atomic<bool> interrupted(false);
static_assert(std::atomic<bool>::is_always_lock_free, "usable in a signal handler");

void OnInterrupt(int)
{
    const int savedErrno = errno;
    interrupted.store(true);
    errno = savedErrno;
}

// Standard input is opened again by its name; only a regular file works.
std::string SystemName(const std::string &path)
{
    return path == "-" ? "/dev/stdin" : path;
}

} // namespace

int main(int argc, char **argv)
{
    setlocale(LC_ALL, "");
    return RunTool(std::vector<std::string>(argv + 1, argv + argc));
}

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

unsigned ProcessorsAvailable()
{
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof processors, &processors) != 0)
        return 1;
    const int count = CPU_COUNT(&processors);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

void CatchInterrupt()
{
    // No SA_RESTART: a read of a list from a pipe or a terminal returns
    // with EINTR instead of waiting on.
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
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

bool LibraryFileName(const std::string &path, std::string *fileName, std::string *)
{
    // The library opens the path as it stands, relative or not.
    *fileName = SystemName(path);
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
    for (;;) {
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

bool CloseStandardInput(std::string *reason)
{
    if (close(STDIN_FILENO) == 0)
        return true;
    *reason = strerror(errno);
    return false;
}

bool WriteText(Stream stream, const std::string &text)
{
    const int fd = stream == Stream::Output ? STDOUT_FILENO : STDERR_FILENO;
    for (size_t written = 0; written < text.size();) {
        const ssize_t done = write(fd, text.data() + written, text.size() - written);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        written += static_cast<size_t>(done);
    }
    return true;
}

OutputClose CloseStandardOutput(std::string *reason)
{
    if (close(STDOUT_FILENO) == 0)
        return OutputClose::Closed;
    *reason = strerror(errno);
    return errno == EBADF ? OutputClose::NotOpen : OutputClose::Failed;
}
