// A minimal host that times one call of CheckMD5 from inside the process,
// so that neither process start-up nor wine's is counted, and counts its
// progress calls.
// Usage: timed_check [--cpu] FILE DIGEST
//   prints "<seconds> <OK|FAILED> <progress calls> <last progress value>",
//   and with --cpu then the call's "<user seconds> <system seconds>"
#include <cstdio>
#include <cstring>

#include <zelko/zelko.h>

// Wall-clock, user and system seconds of the process so far.
struct Clocks {
    double wall;
    double user;
    double system;
};

#ifdef _WIN32
#include <windows.h>
static double Seconds(const FILETIME &time) // FILETIME counts 100 ns
{
    return static_cast<double>(static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 1e7;
}

static Clocks Now()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    FILETIME creation, exit, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    return {static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart), Seconds(user),
            Seconds(kernel)};
}
#else
#include <sys/resource.h>
#include <time.h>
static double Seconds(const timeval &time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

static Clocks Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return {static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9, Seconds(usage.ru_utime),
            Seconds(usage.ru_stime)};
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
    const bool cpu = argc == 4 && strcmp(argv[1], "--cpu") == 0;
    if (argc != 3 && !cpu) {
        fprintf(stderr, "usage: timed_check [--cpu] FILE DIGEST\n");
        return 2;
    }
    const char *file = argv[argc - 2];
    const char *digest = argv[argc - 1];
    const Clocks start = Now();
    Progress progress = {0, -1};
    const bool matches = CheckMD5(file, digest, CountProgress, &progress);
    const Clocks end = Now();
    printf("%.6f %s %ld %d", end.wall - start.wall, matches ? "OK" : "FAILED", progress.calls,
           static_cast<int>(progress.last));
    if (cpu)
        printf(" %.6f %.6f", end.user - start.user, end.system - start.system);
    printf("\n");
    return matches ? 0 : 1;
}
