// The run of CheckMD5 against the fake platform: passes, requests, progress
// values, stops, short reads, and what is released on every way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "memcheck.h"
#include <zelko/zelko.h>

namespace {

constexpr const char *EmptyDigest = "d41d8cd98f00b204e9800998ecf8427e";
constexpr const char *AbcDigest = "900150983cd24fb0d6963f7d28e17f72";

// The host's object: records every value it is told and answers false at the
// call numbered stopAt (from 1), true otherwise.
struct Recorder {
    std::vector<int32_t> values;
    size_t stopAt = 0;
};

bool RecordProgress(void *object, int32_t perMille)
{
    Recorder *recorder = static_cast<Recorder *>(object);
    recorder->values.push_back(perMille);
    FakeLog().push_back("progress " + std::to_string(perMille));
    return recorder->values.size() != recorder->stopAt;
}

bool Check(const char *expected, Recorder *recorder)
{
    return CheckMD5("file", expected, RecordProgress, recorder);
}

// Sizes and progress values of the read that is never stopped. Reads deliver
// nothing here, so the digest is that of empty input however large the file.
struct SequenceCase {
    const char *name;
    int64_t size;
    uint32_t chunkSize;
    size_t calls;
    std::vector<int32_t> first; // the first values, in order
    std::vector<int32_t> last;  // the last values, in order
};

void PrintTo(const SequenceCase &value, std::ostream *out)
{
    *out << value.name;
}


const SequenceCase SequenceCases[] = {
    {"one_byte", 1, 0x80000, 1, {1000}, {1000}},
    {"one_small_chunk", 524288, 0x80000, 1, {1000}, {1000}},
    {"one_byte_over_a_chunk", 524289, 0x80000, 2, {999, 1000}, {999, 1000}},
    {"a_million", 1000000, 0x80000, 2, {524, 1000}, {524, 1000}},
    {"at_the_threshold", 33554432, 0x80000, 64, {15, 31, 46, 62, 78}, {968, 984, 1000}},
    {"one_over_the_threshold", 33554433, 0x400000, 9, {124, 249, 374, 499, 624, 749, 874, 999, 1000},
     {999, 1000}},
    {"ten_gibibytes", 10737418240, 0x400000, 2560, {0, 0, 1, 1, 1}, {999, 999, 1000}},
};

class ProgressSequence : public SkipsLargeHashesUnderMemcheck<SequenceCase> {};

TEST_P(ProgressSequence, FollowsTheRequestsInThousandths)
{
    const SequenceCase &c = GetParam();
    FakeFile file;
    file.measuredSize = c.size;
    UseFakeFile(file);

    Recorder recorder;
    EXPECT_TRUE(Check(EmptyDigest, &recorder)) << "reads that deliver nothing hash empty input";

    ASSERT_EQ(recorder.values.size(), c.calls);
    EXPECT_EQ(std::vector<int32_t>(recorder.values.begin(), recorder.values.begin() + c.first.size()), c.first);
    EXPECT_EQ(std::vector<int32_t>(recorder.values.end() - c.last.size(), recorder.values.end()), c.last);
    EXPECT_TRUE(std::is_sorted(recorder.values.begin(), recorder.values.end()));

    const std::vector<uint32_t> requests = FakeReadRequests();
    ASSERT_EQ(requests.size(), c.calls);
    int64_t total = 0;
    for (size_t i = 0; i + 1 < requests.size(); i++) {
        EXPECT_EQ(requests[i], c.chunkSize) << "request " << i;
        total += requests[i];
    }
    EXPECT_EQ(total + requests.back(), c.size);
    EXPECT_EQ(FakeLog()[2], "buffer " + std::to_string(c.chunkSize));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgressSequence, testing::ValuesIn(SequenceCases),
                         [](const testing::TestParamInfo<SequenceCase> &info) { return std::string(info.param.name); });

TEST(CheckMD5Run, CompletedRunMakesItsPlatformCallsInOneFixedOrder)
{
    FakeFile file;
    file.content = "abc";
    file.measuredSize = 3;
    UseFakeFile(file);

    Recorder recorder;
    EXPECT_TRUE(Check(AbcDigest, &recorder));
    const std::vector<std::string> expected = {"path", "open", "buffer 524288", "rewind", "read 3",
                                               "progress 1000", "end?", "release buffer", "close",
                                               "release path"};
    EXPECT_EQ(FakeLog(), expected);
}

TEST(CheckMD5Run, AnswersByTheComparisonOfDigests)
{
    const struct {
        const char *name;
        const char *expected;
        bool answer;
    } cases[] = {
        {"equal", AbcDigest, true},
        {"upper_case", "900150983CD24FB0D6963F7D28E17F72", true},
        {"last_digit_differs", "900150983cd24fb0d6963f7d28e17f73", false},
        {"digest_of_another_file", EmptyDigest, false},
        {"malformed", "not a digest", false},
        {"null", nullptr, false},
    };
    for (const auto &c : cases) {
        FakeFile file;
        file.content = "abc";
        file.measuredSize = 3;
        UseFakeFile(file);
        Recorder recorder;
        EXPECT_EQ(Check(c.expected, &recorder), c.answer) << c.name;
        EXPECT_EQ(recorder.values, std::vector<int32_t>{1000}) << c.name << ": the file is read in any case";
    }
}

TEST(CheckMD5Run, EmptyFileMakesOnePassThatReportsCompletion)
{
    FakeFile file;
    file.measuredSize = 0;
    UseFakeFile(file);
    Recorder recorder;
    EXPECT_TRUE(Check(EmptyDigest, &recorder));
    EXPECT_EQ(recorder.values, std::vector<int32_t>{1000});
    EXPECT_EQ(FakeReadRequests(), std::vector<uint32_t>{0});
    EXPECT_EQ(FakeLog()[2], "buffer 524288");
}

// A file of 33,554,433 bytes, read in nine passes that deliver nothing.
void UseNinePassFile()
{
    FakeFile file;
    file.measuredSize = 33554433;
    UseFakeFile(file);
}

// The method stops at the first, a middle and the last of the nine passes.
// The last stop refuses a file whose digest matches.
TEST(CheckMD5Run, StopEndsTheRunAtOnceAndReleasesEverything)
{
    for (size_t stopAt : {1, 5, 9}) {
        UseNinePassFile();
        Recorder recorder;
        recorder.stopAt = stopAt;
        EXPECT_FALSE(Check(EmptyDigest, &recorder)) << "stop at " << stopAt;
        EXPECT_EQ(recorder.values.size(), stopAt);
        EXPECT_EQ(FakeReadRequests().size(), stopAt) << "no read after a stop";
        const std::vector<std::string> &log = FakeLog();
        const std::vector<std::string> tail(log.end() - 4, log.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"progress " + std::to_string(recorder.values.back()),
                                                  "release buffer", "close", "release path"}));
    }
}

TEST(CheckMD5Run, ShortAndFailedReadsAreNotRepeated)
{
    // Two chunks of "a". A short first read leaves the last bytes of the file
    // unread; a failed first read leaves the second chunk to be read from the
    // start. Digests by md5sum of 525,288 and 524,288 bytes of "a".
    const struct {
        const char *name;
        uint32_t firstDelivery;
        const char *digest;
    } cases[] = {
        {"short_first_read", 1000, "5f9c9225f49706b49fad1949e5f4e718"},
        {"failed_first_read", 0, "30c2557e8302a5beb290c71520d87f42"},
    };
    for (const auto &c : cases) {
        FakeFile file;
        file.content.assign(2 * 524288, 'a');
        file.measuredSize = 2 * 524288;
        const uint32_t firstDelivery = c.firstDelivery;
        file.deliveryLimit = [firstDelivery](int read, uint32_t requested) {
            return read == 0 ? firstDelivery : requested;
        };
        UseFakeFile(file);
        Recorder recorder;
        EXPECT_TRUE(Check(c.digest, &recorder)) << c.name;
        EXPECT_EQ(recorder.values, (std::vector<int32_t>{500, 1000})) << c.name;
        EXPECT_EQ(FakeReadRequests(), (std::vector<uint32_t>{524288, 524288})) << c.name;
    }
}

// Chunks read in pieces of the platform's size. The file holds the alphabet
// over and over, so a piece hashed from the wrong place changes the digest.
// Each digest is md5sum's of as many leading bytes as the reads delivered:
//   yes abcdefghijklmnopqrstuvwxyz | tr -d '\n' | head -c N | md5sum
struct PieceCase {
    const char *name;
    uint32_t pieceSize;
    int64_t size;
    int shortRead;          // the read (from 0) cut to shortDelivery bytes; -1 for none
    uint32_t shortDelivery;
    // The log from the rewind to the release, as runs of equal entries.
    std::vector<std::pair<std::string, int>> runs;
    const char *digest;
};

void PrintTo(const PieceCase &value, std::ostream *out)
{
    *out << value.name;
}

const PieceCase PieceCases[] = {
    {"pieces_divide_the_chunk", 65536, 1048576, -1, 0,
     {{"read 65536", 8}, {"progress 500", 1}, {"read 65536", 8}, {"progress 1000", 1}},
     "b63ba06de0e8a9626d5bcf27e93bf32d"},
    {"pieces_do_not_divide_the_chunk", 100000, 1000000, -1, 0,
     {{"read 100000", 5}, {"read 24288", 1}, {"progress 524", 1},
      {"read 100000", 4}, {"read 75712", 1}, {"progress 1000", 1}},
     "78e6ab78dbf743dd228e404685954668"},
    // 65,536 + 65,536 + 1,000 bytes of the first chunk, all of the second.
    {"short_piece_ends_its_chunk", 65536, 1048576, 2, 1000,
     {{"read 65536", 3}, {"progress 500", 1}, {"read 65536", 8}, {"progress 1000", 1}},
     "aa96c2a0a9314c7c673fc435c2bf23ef"},
    // Nine pieces delivered in each of the two cases.
    {"failed_piece_ends_its_chunk", 65536, 1048576, 1, 0,
     {{"read 65536", 2}, {"progress 500", 1}, {"read 65536", 8}, {"progress 1000", 1}},
     "6a0cc67fe4f24fb73c751e83d0e63c20"},
    {"failed_piece_in_the_last_chunk", 65536, 1048576, 9, 0,
     {{"read 65536", 8}, {"progress 500", 1}, {"read 65536", 2}, {"progress 1000", 1}},
     "6a0cc67fe4f24fb73c751e83d0e63c20"},
    {"one_over_the_threshold_in_pieces", 65536, 33554433, -1, 0,
     {{"read 65536", 64}, {"progress 124", 1}, {"read 65536", 64}, {"progress 249", 1},
      {"read 65536", 64}, {"progress 374", 1}, {"read 65536", 64}, {"progress 499", 1},
      {"read 65536", 64}, {"progress 624", 1}, {"read 65536", 64}, {"progress 749", 1},
      {"read 65536", 64}, {"progress 874", 1}, {"read 65536", 64}, {"progress 999", 1},
      {"read 1", 1}, {"progress 1000", 1}},
     "07d1c0e656d140f56e4cb357b8b994d3"},
    {"file_smaller_than_a_piece", 65536, 3, -1, 0, {{"read 3", 1}, {"progress 1000", 1}}, AbcDigest},
    {"empty_file", 65536, 0, -1, 0, {{"read 0", 1}, {"progress 1000", 1}}, EmptyDigest},
};

class ChunkPieces : public SkipsLargeHashesUnderMemcheck<PieceCase> {};

TEST_P(ChunkPieces, ReadsEachPieceIntoTheBufferAndReportsOncePerChunk)
{
    const PieceCase &c = GetParam();
    FakeFile file;
    file.pieceSize = c.pieceSize;
    file.measuredSize = c.size;
    while (file.content.size() < static_cast<size_t>(c.size))
        file.content += "abcdefghijklmnopqrstuvwxyz";
    file.content.resize(static_cast<size_t>(c.size));
    const int shortRead = c.shortRead;
    const uint32_t shortDelivery = c.shortDelivery;
    file.deliveryLimit = [shortRead, shortDelivery](int read, uint32_t requested) {
        return read == shortRead ? shortDelivery : requested;
    };
    UseFakeFile(file);

    Recorder recorder;
    EXPECT_TRUE(Check(c.digest, &recorder));

    std::vector<std::string> expected = {"path", "open", "buffer " + std::to_string(c.pieceSize), "rewind"};
    for (const auto &run : c.runs)
        expected.insert(expected.end(), run.second, run.first);
    expected.insert(expected.end(), {"end?", "release buffer", "close", "release path"});
    EXPECT_EQ(FakeLog(), expected);
}

INSTANTIATE_TEST_SUITE_P(Pieces, ChunkPieces, testing::ValuesIn(PieceCases),
                         [](const testing::TestParamInfo<PieceCase> &info) { return std::string(info.param.name); });

// The reads stop at the measured size; then the file must end there. One
// that goes on (it grew, or its size was reported short, as for the files
// of /proc) is false even when the bytes read have the expected digest.
TEST(CheckMD5Run, FileIsVerifiedOnlyWhenItEndsAtTheMeasuredSize)
{
    const struct {
        const char *name;
        std::string content;
        int64_t measured;
        bool ended;
        const char *digest;
        bool answer;
    } cases[] = {
        {"ends_where_measured", "abc", 3, true, AbcDigest, true},
        {"grew_after_measurement", "abcdef", 3, false, AbcDigest, false},
        {"size_reported_as_zero", "abc", 0, false, EmptyDigest, false},
        {"shrank_after_measurement", "abc", 10, true, AbcDigest, true},
    };
    for (const auto &c : cases) {
        FakeFile file;
        file.content = c.content;
        file.measuredSize = c.measured;
        file.ended = c.ended;
        UseFakeFile(file);
        Recorder recorder;
        EXPECT_EQ(Check(c.digest, &recorder), c.answer) << c.name;
        EXPECT_EQ(recorder.values, std::vector<int32_t>{1000}) << c.name << ": the progress calls are the same";
        EXPECT_EQ(FakeReadRequests(), std::vector<uint32_t>{static_cast<uint32_t>(c.measured)}) << c.name;
        const std::vector<std::string> &log = FakeLog();
        EXPECT_EQ(std::vector<std::string>(log.end() - 5, log.end()),
                  (std::vector<std::string>{"progress 1000", "end?", "release buffer", "close", "release path"}))
            << c.name << ": the end is looked for after the last progress call";
    }
}

// Every way out that does not reach the reads: false, no progress call, and
// exactly what was obtained is released.
TEST(CheckMD5Run, FailuresBeforeTheReadsReleaseWhatWasObtained)
{
    FakeFile noPath;
    noPath.pathForms = false;
    FakeFile noOpen;
    noOpen.opens = false;
    FakeFile noSize;
    noSize.measuredSize = -1;
    FakeFile negativeSize;
    negativeSize.measuredSize = -4096;
    FakeFile noPages;
    noPages.measuredSize = 3;
    noPages.content = "abc";
    noPages.bufferAvailable = false;

    const struct {
        const char *name;
        FakeFile file;
        std::vector<std::string> log;
    } cases[] = {
        {"path_cannot_be_formed", noPath, {"path"}},
        {"open_fails", noOpen, {"path", "open", "release path"}},
        {"size_cannot_be_measured", noSize, {"path", "open", "close", "release path"}},
        {"negative_size", negativeSize, {"path", "open", "close", "release path"}},
        {"no_read_buffer", noPages, {"path", "open", "buffer 524288", "close", "release path"}},
    };
    for (const auto &c : cases) {
        UseFakeFile(c.file);
        Recorder recorder;
        EXPECT_FALSE(Check(AbcDigest, &recorder)) << c.name;
        EXPECT_TRUE(recorder.values.empty()) << c.name;
        EXPECT_EQ(FakeLog(), c.log) << c.name;
    }
}

TEST(CheckMD5Run, NullMethodReadsTheWholeFileWithoutProgressCalls)
{
    FakeFile file;
    file.content = "abc";
    file.measuredSize = 3;
    UseFakeFile(file);
    EXPECT_TRUE(CheckMD5("file", AbcDigest, nullptr, nullptr));
    EXPECT_FALSE(CheckMD5("file", EmptyDigest, nullptr, nullptr));
}

struct HostError {
    int call;
};

bool ThrowAtCall(void *object, int32_t)
{
    Recorder *recorder = static_cast<Recorder *>(object);
    recorder->values.push_back(0);
    if (recorder->values.size() == recorder->stopAt)
        throw HostError{static_cast<int>(recorder->stopAt)};
    return true;
}

// The host's exception reaches the host unchanged, after the call released
// everything it held; nothing is read after it.
TEST(CheckMD5Run, ExceptionFromTheMethodPassesThroughAndReleasesEverything)
{
    for (size_t throwAt : {1, 5, 9}) {
        UseNinePassFile();
        Recorder recorder;
        recorder.stopAt = throwAt;
        int caught = 0;
        try {
            CheckMD5("file", EmptyDigest, ThrowAtCall, &recorder);
        } catch (const HostError &error) {
            caught = error.call;
        }
        EXPECT_EQ(caught, static_cast<int>(throwAt));
        EXPECT_EQ(FakeReadRequests().size(), throwAt);
        const std::vector<std::string> &log = FakeLog();
        const std::vector<std::string> tail(log.end() - 3, log.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"release buffer", "close", "release path"})) << "throw at " << throwAt;
    }
}

bool ExpectObject(void *object, int32_t)
{
    FakeLog().push_back(object == nullptr ? "object null" : *static_cast<const std::string *>(object));
    return true;
}

TEST(CheckMD5Run, MethodReceivesTheHostsObjectUnchanged)
{
    std::string object = "the host's object";
    FakeFile file;
    file.measuredSize = 524289;
    UseFakeFile(file);
    EXPECT_TRUE(CheckMD5("file", EmptyDigest, ExpectObject, &object));
    EXPECT_EQ(std::count(FakeLog().begin(), FakeLog().end(), object), 2);

    UseFakeFile(file);
    EXPECT_TRUE(CheckMD5("file", EmptyDigest, ExpectObject, nullptr));
    EXPECT_EQ(std::count(FakeLog().begin(), FakeLog().end(), "object null"), 2);
}

} // namespace
