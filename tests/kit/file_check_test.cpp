// The host kit's rule for what became of a file, against a stand-in for
// CheckMD5 that answers as it is told and, during its call, does to the
// file what a race would. Digests are RFC 1321's test vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "file_check.h"

namespace {

namespace fs = std::filesystem;

const char AbcDigest[] = "900150983cd24fb0d6963f7d28e17f72"; // "abc"
const char AbcDigestUpper[] = "900150983CD24FB0D6963F7D28E17F72";
const char MessageDigestDigest[] = "f96b697d7cb7938d525a2f31aaf161d0"; // "message digest"

enum class Before { File, NoFile, Folder };
enum class During { Nothing, FailTheReads, RemoveTheFile, AppendToTheFile, StopAfterTheCall };

// What the stand-in does; set by each test.
struct StandIn {
    bool answer = false;
    During during = During::Nothing;
    fs::path file;
    int calls = 0;
    bool stopAfterCall = false;
    int32_t lastProgress = 1000; // where the library's reads ended
} standIn;

bool ZELKO_API StandInCheckMD5(const char *, const char *, ZelkoProgressMethod progress, void *object)
{
    standIn.calls++;
    // Its reads deliver the whole file, as the library's do, unless they fail.
    if (standIn.during != During::FailTheReads) {
        std::ifstream contents(standIn.file, std::ios::binary);
        char block[4096];
        while (contents.read(block, sizeof block))
            ;
    }
    if (!progress(object, standIn.lastProgress))
        return false;
    std::error_code ignored; // Windows refuses to change a file that is held open: so be it
    if (standIn.during == During::RemoveTheFile)
        fs::remove(standIn.file, ignored);
    if (standIn.during == During::AppendToTheFile)
        std::ofstream(standIn.file, std::ios::binary | std::ios::app) << "d";
    if (standIn.during == During::StopAfterTheCall)
        standIn.stopAfterCall = true;
    return standIn.answer;
}

bool StopWhenAsked(void *object)
{
    return *static_cast<bool *>(object) || standIn.stopAfterCall;
}

// A folder of the test's own; builds may run the same test at once.
fs::path UniqueFolder(const std::string &name)
{
    const fs::path folder = fs::temp_directory_path() /
                            ("zelko-kit-" + name + "-" +
                             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder);
    return folder;
}

struct CheckCase {
    const char *name;
    Before before;
    During during;
    bool answer;          // the stand-in's answer
    const char *expected; // the expected digest; the file holds "abc"
    bool stop;            // the host asks to stop from the start
    int32_t lastProgress; // the stand-in's one progress call
    FileState state;
    const char *reason; // null: any
    int calls;          // the stand-in's calls
    bool ownRead;       // the host read the file itself after the call
};

const CheckCase CheckCases[] = {
    {"TrueAnswerMatches", Before::File, During::Nothing, true, AbcDigest, false, 1000, FileState::Matches, "", 1,
     false},
    {"FalseAnswerAtTheEndOfAnUnchangedFileDoesNotMatchWithoutASecondRead", Before::File, During::Nothing, false,
     MessageDigestDigest, false, 1000, FileState::DoesNotMatch, "", 1, false},
    {"FalseAnswerAtTheEndAfterFailedReadsIsReadAgain", Before::File, During::FailTheReads, false, AbcDigest, false,
     1000, FileState::Unreadable, ReadInFullOrChangedReason, 1, true},
    {"FalseAnswerShortOfTheEndAndAnotherDigestDoesNotMatch", Before::File, During::Nothing, false,
     MessageDigestDigest, false, 500, FileState::DoesNotMatch, "", 1, true},
    {"FalseAnswerShortOfTheEndAndTheExpectedDigestCouldNotBeRead", Before::File, During::Nothing, false, AbcDigest,
     false, 500, FileState::Unreadable, ReadInFullOrChangedReason, 1, true},
    {"ExpectedDigestParsedAsTheLibraryParsesIt", Before::File, During::Nothing, false, AbcDigestUpper, false, 500,
     FileState::Unreadable, ReadInFullOrChangedReason, 1, true},
#ifndef _WIN32
    // Windows lets no one change a file that is held open.
    {"RemovedDuringTheCallAndAnotherDigestDoesNotMatch", Before::File, During::RemoveTheFile, false,
     MessageDigestDigest, false, 1000, FileState::DoesNotMatch, "", 1, true},
    {"RemovedDuringTheCallIsNeverMissing", Before::File, During::RemoveTheFile, false, AbcDigest, false, 1000,
     FileState::Unreadable, ReadInFullOrChangedReason, 1, true},
    {"WrittenDuringTheCallIsReadAgain", Before::File, During::AppendToTheFile, false, AbcDigest, false, 1000,
     FileState::DoesNotMatch, "", 1, true},
#endif
    {"StopDuringTheCallStops", Before::File, During::Nothing, true, AbcDigest, true, 1000, FileState::Stopped, "", 1,
     false},
    {"StopDuringTheHostsOwnReadStops", Before::File, During::StopAfterTheCall, false, MessageDigestDigest, false, 500,
     FileState::Stopped, "", 1, true},
    {"MissingBeforeTheCallIsMissingAndNotPassedOn", Before::NoFile, During::Nothing, true, AbcDigest, false, 1000,
     FileState::Missing, "No such file or directory", 0, false},
    {"AFolderIsRefusedBeforeTheCall", Before::Folder, During::Nothing, true, AbcDigest, false, 1000,
     FileState::Unreadable, "Is a directory", 0, false},
};

// A failure names its case, not its bytes.
void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

int ownReadBlocks = 0;

// Whether the system counts what reads deliver (wine's process counters
// stay at zero): without it every false answer is read again.
bool SystemCountsReads(const fs::path &file)
{
    uint64_t before = 0, after = 0;
    if (!BytesDeliveredSoFar(&before))
        return false;
    std::ifstream contents(file, std::ios::binary);
    char block[4096];
    while (contents.read(block, sizeof block))
        ;
    return BytesDeliveredSoFar(&after) && after - before == fs::file_size(file);
}

void CountOwnReadBlocks(void *, int32_t)
{
    ownReadBlocks++;
}

class FileCheckOf : public testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override
    {
        folder_ = UniqueFolder(GetParam().name);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

TEST_P(FileCheckOf, FollowsTheOneRule)
{
    const CheckCase &c = GetParam();
    standIn = StandIn();
    standIn.answer = c.answer;
    standIn.during = c.during;
    standIn.lastProgress = c.lastProgress;
    standIn.file = folder_ / "file";
    if (c.before == Before::File)
        std::ofstream(standIn.file, std::ios::binary) << "abc";
    if (c.before == Before::Folder)
        fs::create_directory(standIn.file);

    if (c.before == Before::File && !c.answer && !c.ownRead && !SystemCountsReads(standIn.file))
        GTEST_SKIP() << "the system does not count the bytes reads deliver: every false answer is read again";

    bool stop = c.stop;
    FileCheck check;
    check.checkMD5 = StandInCheckMD5;
    check.libraryName = standIn.file.string();
    check.expected = c.expected;
    check.stopRequested = StopWhenAsked;
    check.stopObject = &stop;
    check.readProgress = CountOwnReadBlocks;
    ownReadBlocks = 0;
    const FileVerdict verdict = CheckFile(check);
    EXPECT_EQ(verdict.state, c.state);
    EXPECT_EQ(ownReadBlocks > 0, c.ownRead);
    EXPECT_EQ(verdict.reason, c.reason);
    const std::string ownDigest = c.during == During::AppendToTheFile ? "e2fc714c4727ee9395f324cd2e7f331f" : AbcDigest;
    EXPECT_EQ(verdict.digest, c.ownRead && c.state == FileState::DoesNotMatch ? ownDigest : "");
    EXPECT_EQ(standIn.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Kit, FileCheckOf, testing::ValuesIn(CheckCases),
                         [](const testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

int64_t sizeSeen = -2;
const int64_t *sizeOut = nullptr;

bool ZELKO_PROGRESS_CONVENTION RecordSize(void *, int32_t)
{
    sizeSeen = *sizeOut;
    return true;
}

TEST(FileCheckSize, IsKnownBeforeTheFirstProgressCall)
{
    const fs::path folder = UniqueFolder("size");
    const fs::path file = folder / "file";
    std::ofstream(file, std::ios::binary) << "message digest";
    standIn = StandIn();
    standIn.answer = true;
    int64_t size = -2;
    sizeOut = &size;
    FileCheck check;
    check.checkMD5 = StandInCheckMD5;
    check.libraryName = file.string();
    check.expected = MessageDigestDigest;
    check.method = RecordSize;
    check.size = &size;
    EXPECT_EQ(CheckFile(check).state, FileState::Matches);
    EXPECT_EQ(sizeSeen, 14);
    fs::remove_all(folder);
}

std::vector<int32_t> readProgressSeen;

void RecordReadProgress(void *, int32_t perMille)
{
    readProgressSeen.push_back(perMille);
}

// After a false answer the host's own read reports how far it has come,
// block by block, up to the whole file.
TEST(FileCheckRead, TellsHowFarTheHostsOwnReadHasCome)
{
    const fs::path folder = UniqueFolder("read-progress");
    const fs::path file = folder / "file";
    std::ofstream(file, std::ios::binary) << std::string(200000, 'a');
    standIn = StandIn();
    standIn.lastProgress = 500;
    readProgressSeen.clear();
    FileCheck check;
    check.checkMD5 = StandInCheckMD5;
    check.libraryName = file.string();
    check.expected = AbcDigest;
    check.readProgress = RecordReadProgress;
    EXPECT_EQ(CheckFile(check).state, FileState::DoesNotMatch);
    ASSERT_GE(readProgressSeen.size(), 2u);
    EXPECT_GT(readProgressSeen.front(), 0);
    EXPECT_LT(readProgressSeen.front(), 1000);
    EXPECT_TRUE(std::is_sorted(readProgressSeen.begin(), readProgressSeen.end()));
    EXPECT_EQ(readProgressSeen.back(), 1000);
    fs::remove_all(folder);
}

#ifndef _WIN32
// A regular file whose every read fails: the reason is the system's.
TEST(FileCheckRead, AFailedReadAfterAFalseAnswerIsTheSystemsReason)
{
    standIn = StandIn();
    FileCheck check;
    check.checkMD5 = StandInCheckMD5;
    check.libraryName = "/proc/self/mem";
    check.expected = AbcDigest;
    const FileVerdict verdict = CheckFile(check);
    EXPECT_EQ(verdict.state, FileState::Unreadable);
    EXPECT_EQ(verdict.reason, "Input/output error");
    EXPECT_EQ(standIn.calls, 1);
}
#endif

} // namespace
