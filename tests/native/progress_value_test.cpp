// The progress value for every file size up to 2^63 - 1: exact thousandths,
// never decreasing, 1000 at the end; and a run over a fake file of that size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "verify/progress_value.h"
#include <zelko/zelko.h>

namespace {

constexpr int64_t LargestSize = INT64_MAX; // 2^63 - 1
constexpr int64_t LargeChunk = 4194304;

// Values worked out by exact integer arithmetic (Python's unbounded ints).
const struct {
    const char *name;
    int64_t requested;
    int64_t size;
    int32_t perMille;
} Cases[] = {
    {"empty_file", 0, 0, 1000},
    {"nothing_yet", 0, LargestSize, 0},
    {"one_byte_of_the_largest", 1, LargestSize, 0},
    {"a_million_in_small_chunks", 524288, 1000000, 524},
    {"last_below_the_signed_product_limit", 9223372036854775, LargestSize, 0},
    {"first_past_the_signed_product_limit", 9223372036854776, LargestSize, 1},
    {"half_of_the_largest", 4611686018427387904, LargestSize, 500},
    {"exact_half", 4611686018427387903, 9223372036854775806, 500},
    {"all_chunks_but_the_last", LargestSize - LargestSize % LargeChunk, LargestSize, 999},
    {"one_byte_short", LargestSize - 1, LargestSize, 999},
    {"all_of_the_largest", LargestSize, LargestSize, 1000},
    {"one_byte_short_of_2_to_the_53_plus_1", 9007199254740992, 9007199254740993, 999},
    {"one_byte_of_one", 1, 1, 1000},
};

TEST(ProgressValue, IsTheExactThousandthsOfWhatWasRequested)
{
    for (const auto &c : Cases)
        EXPECT_EQ(PerMilleRequested(c.requested, c.size), c.perMille) << c.name;
}

// The passes of a file of size bytes in large chunks, sampled: the first and
// last ten thousand and every 2^26-th pass between.
std::vector<int64_t> SampledPasses(int64_t size)
{
    const int64_t passes = size / LargeChunk + (size % LargeChunk != 0 ? 1 : 0);
    std::vector<int64_t> sampled;
    for (int64_t pass = 1; pass <= passes;) {
        sampled.push_back(pass);
        const bool nearAnEnd = pass < 10000 || pass >= passes - 10000;
        pass = nearAnEnd ? pass + 1 : std::min(pass + (int64_t(1) << 26), passes - 10000);
    }
    return sampled;
}

// Values stay within 0..1000, never decrease, and the last pass gives 1000.
TEST(ProgressValue, NeverDecreasesAndEndsWith1000NearTheTopOfTheRange)
{
    for (const int64_t size : {LargestSize, LargestSize - LargeChunk + 1, LargestSize - 2 * LargeChunk}) {
        int32_t previous = 0;
        int64_t lastRequested = 0;
        for (const int64_t pass : SampledPasses(size)) {
            // The last pass may be short; pass * LargeChunk would not fit.
            const int64_t requested = pass <= size / LargeChunk ? pass * LargeChunk : size;
            const int32_t perMille = PerMilleRequested(requested, size);
            ASSERT_GE(perMille, previous) << "size " << size << ", pass " << pass;
            ASSERT_LE(perMille, 1000) << "size " << size << ", pass " << pass;
            previous = perMille;
            lastRequested = requested;
        }
        EXPECT_EQ(lastRequested, size);
        EXPECT_EQ(previous, 1000) << "size " << size;
    }
}

struct StopAfter {
    std::vector<int32_t> values;
    size_t calls;
};

bool RecordAndStop(void *object, int32_t perMille)
{
    StopAfter *stop = static_cast<StopAfter *>(object);
    stop->values.push_back(perMille);
    return stop->values.size() < stop->calls;
}

// A run over a fake file of 2^63 - 1 bytes, stopped by the host: large
// chunks, values from 0, and everything released.
TEST(ProgressValue, RunOverTheLargestFileReportsFromZeroAndStops)
{
    FakeFile file;
    file.measuredSize = LargestSize;
    UseFakeFile(file);
    StopAfter stop{{}, 3};
    EXPECT_FALSE(CheckMD5("file", "d41d8cd98f00b204e9800998ecf8427e", RecordAndStop, &stop));
    EXPECT_EQ(stop.values, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(FakeReadRequests(), (std::vector<uint32_t>{4194304, 4194304, 4194304}));
    EXPECT_EQ(FakeLog()[2], "buffer 4194304");
    const std::vector<std::string> tail(FakeLog().end() - 3, FakeLog().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"release buffer", "close", "release path"}));
}

} // namespace
