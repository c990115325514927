/*
 * Counts the processors the calling thread may run on, or 1 when the query fails.
 */
#include "default_jobs.h"

#include <sched.h>

unsigned ProcessorsAvailable()
{
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof processors, &processors) != 0)
        return 1;
    const int count = CPU_COUNT(&processors);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}
