/* A C frame of the host's own with a cleanup (built with -fexceptions), as
 * a C library between a C++ host and CheckMD5 may have: this frame's cleanup
 * goes through libgcc's C personality, the library's frame through a
 * personality routine of its own. */
#include <zelko/zelko.h>

static void MarkCleanedUp(int **cleanedUp)
{
    **cleanedUp = 1;
}

bool VerifyInCleanupFrame(const char *fileName, const char *expected, ZelkoProgressMethod method, void *object,
                          int *cleanedUp)
{
    int *mark __attribute__((cleanup(MarkCleanedUp))) = cleanedUp;
    return CheckMD5(fileName, expected, method, object);
}
