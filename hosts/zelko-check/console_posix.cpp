// Standard output and error, the terminal, and which characters print.
#include "host_platform.h"

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <wchar.h>
#include <wctype.h>

#include "interrupt_posix.h"
#include "standard_descriptors_posix.h"
#include "system_locale.h"

namespace {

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

size_t CharacterLength(const std::string &text, size_t at, bool *printable)
{
    const unsigned char first = static_cast<unsigned char>(text[at]);
    // A printable ASCII character is one and printable in every locale the
    // system has: a name made of them takes nothing from it.
    if (first >= ' ' && first <= '~') {
        *printable = true;
        return 1;
    }
    TakeTheLocale();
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

bool WriteText(Stream stream, const std::string &text)
{
    const int fd = stream == Stream::Output ? STDOUT_FILENO : STDERR_FILENO;
    if (ClosedAtStart(fd))
        return false;
    bool ok = true;
    BeginInterruptibleWrite();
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
    EndInterruptibleWrite();
    return ok;
}

OutputClose CloseStandardOutput(std::string *reason)
{
    if (ClosedAtStart(STDOUT_FILENO)) {
        *reason = SystemReason(EBADF);
        return OutputClose::NotOpen;
    }
    if (close(STDOUT_FILENO) == 0)
        return OutputClose::Closed;
    *reason = SystemReason(errno);
    return errno == EBADF ? OutputClose::NotOpen : OutputClose::Failed;
}
