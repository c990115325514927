// The program's entry on POSIX systems: the standard descriptors made
// ready, the tool run, and Ctrl-C passed on as the death it is.
#include <pthread.h>
#include <signal.h>

#include <string>
#include <vector>

#include "host_platform.h"
#include "standard_descriptors_posix.h"

int main(int argc, char **argv)
{
    OccupyClosedStandardDescriptors();
    const int status = RunTool(std::vector<std::string>(argv + 1, argv + argc));
    if (InterruptRequested()) {
        // What was to be said is said: end as Ctrl-C ends a program, so
        // that a shell running it sees the signal and stops a loop too.
        signal(SIGINT, SIG_DFL);
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
        raise(SIGINT);
    }
    return status;
}
