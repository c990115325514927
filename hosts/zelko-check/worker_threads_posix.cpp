// What a thread other than the first sets up for itself.
#include "host_platform.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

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
