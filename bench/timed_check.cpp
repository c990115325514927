// A minimal host that times one call of CheckMD5 from inside the process,
// so that neither process start-up nor wine's is counted, and counts its
// progress calls.
// Usage: timed_check FILE DIGEST
//   prints "<seconds> <OK|FAILED> <progress calls> <last progress value>"
#include <cstdio>

#include "zelko.h"

#ifdef _WIN32
#include <windows.h>
static double Now()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}
#else
#include <time.h>
static double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
#endif

struct Progress {
    long calls;
    int32_t last;
};

static bool ZELKO_PROGRESS_CONVENTION CountProgress(void *object, int32_t perMille)
{
    Progress *progress = static_cast<Progress *>(object);
    progress->calls++;
    progress->last = perMille;
    return true;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: timed_check FILE DIGEST\n");
        return 2;
    }
    const double start = Now();
    Progress progress = {0, -1};
    const bool matches = CheckMD5(argv[1], argv[2], CountProgress, &progress);
    const double seconds = Now() - start;
    printf("%.6f %s %ld %d\n", seconds, matches ? "OK" : "FAILED", progress.calls, static_cast<int>(progress.last));
    return matches ? 0 : 1;
}
