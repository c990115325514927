/* What the README says of a longjmp out of the progress method on Linux:
 * glibc's longjmp does not unwind, so the call's release is skipped and its
 * file stays open. Counts the process's open descriptors around such a jump
 * and around a call that returns.
 * Usage: longjmp_host FILE DIGEST   (FILE of one chunk or more) */
#include <dirent.h>
#include <setjmp.h>
#include <stdio.h>

#include <zelko/zelko.h>

static jmp_buf away;

static int OpenDescriptors(void)
{
    int count = 0;
    DIR *folder = opendir("/proc/self/fd");
    if (folder == NULL)
        return -1;
    while (readdir(folder) != NULL)
        count++;
    closedir(folder);
    return count;
}

static bool JumpAway(void *object, int32_t perMille)
{
    (void)object;
    (void)perMille;
    longjmp(away, 1);
}
ZELKO_PROGRESS_ADAPTER(JumpAwayMethod, JumpAway);

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const int before = OpenDescriptors();
    CheckMD5(argv[1], argv[2], ZELKO_NO_PROGRESS, NULL);
    const int afterReturn = OpenDescriptors();
    if (setjmp(away) == 0)
        CheckMD5(argv[1], argv[2], JumpAwayMethod, NULL);
    const int afterJump = OpenDescriptors();
    printf("after a return: %+d, after a longjmp: %+d\n", afterReturn - before, afterJump - before);
    return 0;
}
