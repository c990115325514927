/* Loaded into zelko-check (LD_PRELOAD) to land Ctrl-C at the worst moment:
   after the tool last looked for an interrupt, just before it waits for a
   list arriving on a pipe. The first read, poll or ppoll of standard input, when
   that is a pipe, raises SIGINT and only then waits. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

static int raised;

static void RaiseBeforeWaitingOn(int fd)
{
    struct stat status;
    if (fd == STDIN_FILENO && fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode) &&
        !__atomic_exchange_n(&raised, 1, __ATOMIC_ACQ_REL))
        raise(SIGINT);
}

ssize_t read(int fd, void *buffer, size_t size)
{
    ssize_t (*next)(int, void *, size_t) = (ssize_t (*)(int, void *, size_t))dlsym(RTLD_NEXT, "read");
    RaiseBeforeWaitingOn(fd);
    return next(fd, buffer, size);
}

int ppoll(struct pollfd *waits, nfds_t count, const struct timespec *timeout, const sigset_t *mask)
{
    int (*next)(struct pollfd *, nfds_t, const struct timespec *, const sigset_t *) =
        (int (*)(struct pollfd *, nfds_t, const struct timespec *, const sigset_t *))dlsym(RTLD_NEXT, "ppoll");
    if (count > 0)
        RaiseBeforeWaitingOn(waits[0].fd);
    return next(waits, count, timeout, mask);
}

int poll(struct pollfd *waits, nfds_t count, int timeout)
{
    int (*next)(struct pollfd *, nfds_t, int) = (int (*)(struct pollfd *, nfds_t, int))dlsym(RTLD_NEXT, "poll");
    if (count > 0)
        RaiseBeforeWaitingOn(waits[0].fd);
    return next(waits, count, timeout);
}
