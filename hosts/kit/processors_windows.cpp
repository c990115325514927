/*
 * Counts the processors in the process's affinity mask, or 1 when there is none.
 */
#include "default_jobs.h"

#include <windows.h>

unsigned ProcessorsAvailable()
{
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
        return 1;
    unsigned count = 0;
    // Each step clears the lowest set bit: 1011, 1010, 1000, 0 counts 3.
    for (; process != 0; process &= process - 1)
        count++;
    return count;
}
