// Ctrl-C: a flag set by the signal handler, and the waits it cuts short.
#include "host_platform.h"
#include "interrupt_posix.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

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

} // namespace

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

void BeginInterruptibleWrite()
{
    writingThread.store(gettid());
}

void EndInterruptibleWrite()
{
    writingThread.store(0);
}
