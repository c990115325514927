// The progress lines under the windows' bars: per cent, bytes, rate and
// time left, and a list run's files before them.
#include <gtest/gtest.h>

#include <string>

#include "progress_text.h"

namespace {

struct ProgressCase {
    const char *name;
    int32_t perMille;
    int64_t size;
    uint64_t elapsed; // milliseconds
    const wchar_t *text;
};

constexpr int64_t MiB = 1024 * 1024;

const ProgressCase ProgressCases[] = {
    {"NothingYet", -1, 200 * MiB, 0, L"0 %  \u00b7  0 bytes of 200.0 MB"},
    {"SizeUnknown", 420, -1, 2000, L"42 %"},
    {"BeforeTheRateSettles", 100, 200 * MiB, 200, L"10 %  \u00b7  20.0 MB of 200.0 MB"},
    {"PartWay", 420, 200 * MiB, 4000, L"42 %  \u00b7  84.0 MB of 200.0 MB  \u00b7  21.0 MB/s  \u00b7  6 s left"},
    {"PercentRoundedDown", 59, 200 * MiB, 200, L"5 %  \u00b7  11.8 MB of 200.0 MB"},
    {"NotDoneIsNotHundred", 999, -1, 2000, L"99 %"},
    {"SecondsLeftAreFew", 770, 200 * MiB, 1000,
     L"77 %  \u00b7  154.0 MB of 200.0 MB  \u00b7  154.0 MB/s  \u00b7  less than 5 s left"},
    {"MinutesLeft", 10, 1024 * MiB, 3000, L"1 %  \u00b7  10.2 MB of 1.00 GB  \u00b7  3.4 MB/s  \u00b7  4 min 57 s left"},
    {"HoursLeft", 1, 100 * 1024 * MiB, 10000,
     L"0 %  \u00b7  102.4 MB of 100.00 GB  \u00b7  10.2 MB/s  \u00b7  2 h 46 min left"},
    {"Done", 1000, 3 * MiB, 500, L"100 %  \u00b7  3.0 MB of 3.0 MB  \u00b7  6.0 MB/s"},
    {"EmptyFile", 1000, 0, 400, L"100 %  \u00b7  0 bytes of 0 bytes  \u00b7  0 bytes/s"},
    {"SmallFile", 500, 3000, 1000, L"50 %  \u00b7  1.5 KB of 2.9 KB  \u00b7  1.5 KB/s  \u00b7  less than 5 s left"},
};

class ProgressLine : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressLine, SaysHowFarHowFastAndHowLong)
{
    EXPECT_EQ(ProgressText(GetParam().perMille, GetParam().size, GetParam().elapsed), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Text, ProgressLine, testing::ValuesIn(ProgressCases),
                         [](const testing::TestParamInfo<ProgressCase> &info) { return std::string(info.param.name); });

TEST(ListProgressLine, CountsFilesBeforeTheBytes)
{
    EXPECT_EQ(ListProgressText(1, 1, 1000, 1000, 0), L"1 of 1 file  \u00b7  100 %  \u00b7  1,000 bytes of 1,000 bytes");
    EXPECT_EQ(ListProgressText(2, 4, 500, 4 * MiB, 0), L"2 of 4 files  \u00b7  50 %  \u00b7  2.0 MB of 4.0 MB");
}

} // namespace
