// How many files a host verifies at once unless told: one per processor
// that the process may run on (its affinity mask, which may be fewer than
// the machine has), at most MostDefaultJobs. Shared by zelko-check's -j and
// zelko-verify's list window.
#ifndef ZELKO_HOSTS_KIT_DEFAULT_JOBS_H
#define ZELKO_HOSTS_KIT_DEFAULT_JOBS_H

// Beyond this many threads a run is bound by the disk, not the processors.
constexpr unsigned MostDefaultJobs = 8;

// At least 1.
unsigned ProcessorsAvailable();

inline unsigned DefaultJobs()
{
    const unsigned processors = ProcessorsAvailable();
    return processors > MostDefaultJobs ? MostDefaultJobs : processors;
}

#endif
