// How far a list run has come, as the list window's bar and progress line
// say it: a cancelled run says how far it came, never that it finished.
#include <gtest/gtest.h>

#include <vector>

#include "list_run_progress.h"

namespace {

constexpr int64_t MiB = 1024 * 1024;

struct ShareCase {
    const char *name;
    std::vector<FileShare> files;
    size_t endedFiles;
    int32_t perMille;
};

// Four files of 1, 1, 2 and 4 MiB: 8 MiB in all.
const ShareCase ShareCases[] = {
    {"NothingStarted", {{MiB, false, -1}, {MiB, false, -1}, {2 * MiB, false, -1}, {4 * MiB, false, -1}}, 0, 0},
    {"AllEnded", {{MiB, true, 1000}, {MiB, true, 1000}, {2 * MiB, true, 1000}, {4 * MiB, true, 1000}}, 4, 1000},
    {"HalfOfTheLastBeingRead", {{MiB, true, 1000}, {MiB, true, 1000}, {2 * MiB, true, 1000}, {4 * MiB, false, 500}},
     3, 750},
    {"CancelledBeforeAnyFile", {{MiB, false, -1}, {MiB, false, -1}, {2 * MiB, false, -1}, {4 * MiB, false, -1}}, 0, 0},
    {"CancelledWithTwoPartRead", {{MiB, true, 1000}, {MiB, true, 1000}, {2 * MiB, false, 500}, {4 * MiB, false, 250}},
     2, 500},
    {"CancelledAtTheStartOfTheLast", {{MiB, true, 1000}, {MiB, true, 1000}, {2 * MiB, true, 1000}, {4 * MiB, false, 0}},
     3, 500},
    {"MissingFilesEndWithNoBytes", {{-1, true, -1}, {MiB, true, 1000}, {2 * MiB, false, -1}, {4 * MiB, false, -1}}, 2,
     142},
};

class RunShareTest : public testing::TestWithParam<ShareCase> {};

TEST_P(RunShareTest, FilesAndShare)
{
    const ShareCase &c = GetParam();
    int64_t total = 0;
    for (const FileShare &file : c.files)
        total += file.size > 0 ? file.size : 0;
    const RunShare share = RunShareOf(c.files, total);
    EXPECT_EQ(share.endedFiles, c.endedFiles);
    EXPECT_EQ(share.perMille, c.perMille);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunShareTest, testing::ValuesIn(ShareCases),
                         [](const testing::TestParamInfo<ShareCase> &info) { return info.param.name; });

// A list of empty files has no bytes: its share is that of its files.
TEST(RunShare, EmptyFilesCountByFiles)
{
    const std::vector<FileShare> files = {{0, true, 1000}, {0, false, -1}, {0, false, -1}, {0, false, -1}};
    const RunShare share = RunShareOf(files, 0);
    EXPECT_EQ(share.endedFiles, 1u);
    EXPECT_EQ(share.perMille, 250);
}

} // namespace
