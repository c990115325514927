/*
 * Puts /dev/null on whichever of descriptors 0 to 2 is closed, and remembers which for later
 * questions.
 */
#include "standard_descriptors_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool closedAtStart[3] = {false, false, false};

} // namespace

void OccupyClosedStandardDescriptors()
{
    // Goes upward, so that open finds the lower numbers taken and returns fd itself.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number: this one.
        if (open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) == fd)
            closedAtStart[fd] = true;
    }
}

bool ClosedAtStart(int fd)
{
    return closedAtStart[fd];
}
