// Under valgrind's memcheck, a test that hashes tens of megabytes takes
// minutes and exercises no code that a smaller one does not, and a count of
// the process's system calls includes valgrind's own: such a test skips
// itself there, saying why, so that renaming it changes nothing.
#ifndef ZELKO_TESTS_MEMCHECK_H
#define ZELKO_TESTS_MEMCHECK_H

#include <gtest/gtest.h>
#include <stdint.h>
#include <valgrind/valgrind.h>

// The most that a test hashes under memcheck.
constexpr int64_t LargestHashUnderMemcheck = 16 * 1024 * 1024;

#define SKIP_UNDER_MEMCHECK(reason)                                                                                    \
    do {                                                                                                               \
        if (RUNNING_ON_VALGRIND)                                                                                       \
            GTEST_SKIP() << "under memcheck: " << (reason);                                                            \
    } while (0)

// The fixture of a parameterised test whose cases each hash `size` bytes:
// a case larger than the most skips itself under memcheck.
template <typename Case>
class SkipsLargeHashesUnderMemcheck : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        if (this->GetParam().size > LargestHashUnderMemcheck)
            SKIP_UNDER_MEMCHECK("too large to hash");
    }
};

#endif
