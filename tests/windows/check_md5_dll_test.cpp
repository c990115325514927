// ZELKO.dll under a real PE loader and kernel32: real files, the register
// form of the progress method, the stdcall stack, and the share mode.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "vectors/digest_vectors.h"
#include "zelko_dll.h"

namespace {

// The host's object for the register-form method below.
struct Recorder {
    std::vector<int32_t> values;
    size_t stopAt = 0; // answer false at this call (from 1)
    const char *heldFile = nullptr; // probe the share mode at the first call
    bool otherReaderOpened = false;
    bool writerOpened = false;
    bool deleted = false;
};

// Appends each value before deciding anything, so the vector's size is the number of the current
// call. The share-mode probes run inside the first call, while CheckMD5 is still on the stack.
bool ZELKO_PROGRESS_CONVENTION RecordProgress(void *object, int32_t perMille)
{
    Recorder *recorder = static_cast<Recorder *>(object);
    recorder->values.push_back(perMille);
    if (recorder->heldFile != nullptr && recorder->values.size() == 1) {
        // Sharing only reads makes this open fail if the handle already on the file has write
        // access, so success shows both that reading is shared and that the check holds no write
        // access.
        const HANDLE reader = CreateFileA(recorder->heldFile, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        recorder->otherReaderOpened = reader != INVALID_HANDLE_VALUE;
        if (reader != INVALID_HANDLE_VALUE)
            CloseHandle(reader);
        // This open shares everything itself, so a refusal comes from what the existing handle
        // does not share, not from the probe's own terms.
        const HANDLE writer = CreateFileA(recorder->heldFile, GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        recorder->writerOpened = writer != INVALID_HANDLE_VALUE;
        if (writer != INVALID_HANDLE_VALUE)
            CloseHandle(writer);
        // Both probe handles are closed by now; an open one without delete sharing would make the
        // deletion fail by itself and hide what the check's handle allows.
        recorder->deleted = DeleteFileA(recorder->heldFile) != 0;
    }
    // The size is at least 1 here, so a stopAt of 0 never matches and the method goes on to the
    // end; with stopAt 9 the first eight calls answer true and the ninth false.
    return recorder->values.size() != recorder->stopAt;
}

TEST(ZelkoDll, ExportsCheckMD5UndecoratedOnly)
{
    ASSERT_NE(ZelkoModule(), nullptr);
    EXPECT_NE(LoadedCheckMD5(), nullptr);
    // These are the usual decorated stdcall spellings, where 16 is the byte count of four 4-byte
    // arguments. A host looking up the plain name depends on the undecorated export.
    EXPECT_EQ(GetProcAddress(ZelkoModule(), "_CheckMD5@16"), nullptr);
    EXPECT_EQ(GetProcAddress(ZelkoModule(), "CheckMD5@16"), nullptr);
}

class PublishedDigest : public testing::TestWithParam<DigestVector> {};

TEST_P(PublishedDigest, OfARealFileIsFoundAndAnotherIsNot)
{
    const std::string path = ProgramFolder() + "fixtures\\rfc1321_" + GetParam().name;
    {
        // The inner block destroys the stream before CheckMD5 runs. That flushes the text and
        // closes the write handle, which would otherwise make the check answer false.
        std::ofstream out(path, std::ios::binary);
        for (uint32_t i = 0; i < GetParam().repeat; i++)
            out << GetParam().message;
    }
    Recorder recorder;
    const CallOutcome match = CallCheckMD5(path.c_str(), GetParam().digest, RecordProgress, &recorder);
    EXPECT_TRUE(match.answer);
    EXPECT_EQ(match.stackChange, 0) << "the export removes its 16 bytes of arguments";
    // The longest of these messages is 80 bytes, so one report covers the whole file, and the
    // empty message also gets its single 1000.
    EXPECT_EQ(recorder.values, std::vector<int32_t>{1000});
    // The digest is well formed but belongs to none of the vectors, so the false answer comes from
    // the comparison and not from rejected text.
    EXPECT_FALSE(CallCheckMD5(path.c_str(), "ffffffffffffffffffffffffffffffff", nullptr, nullptr).answer);
    DeleteFileA(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Rfc1321, PublishedDigest, testing::ValuesIn(Rfc1321Vectors),
                         [](const testing::TestParamInfo<DigestVector> &info) { return std::string(info.param.name); });

// Expected reports for one fixture: the total number of calls, then the values that must start and
// end the sequence. The two lists may overlap or leave a gap between them, as for 64 calls with
// only eight values spelled out.
struct SizeCase {
    const char *fixture;
    size_t calls;
    std::vector<int32_t> first;
    std::vector<int32_t> last;
};

void PrintTo(const SizeCase &value, std::ostream *out)
{
    *out << value.fixture;
}

class FixtureSize : public testing::TestWithParam<SizeCase> {};

TEST_P(FixtureSize, ReadsInChunksAndReportsEach)
{
    const SizeCase &c = GetParam();
    Recorder recorder;
    const CallOutcome outcome =
        CallCheckMD5(Fixture(c.fixture).c_str(), FixtureDigest(c.fixture).c_str(), RecordProgress, &recorder);
    EXPECT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.stackChange, 0) << "the export removes its 16 bytes of arguments";
    EXPECT_TRUE(outcome.keptCallerRegisters);
    // This has to be an ASSERT: the iterator arithmetic below would run outside the vector if
    // fewer values had arrived than first or last holds.
    ASSERT_EQ(recorder.values.size(), c.calls);
    EXPECT_EQ(std::vector<int32_t>(recorder.values.begin(), recorder.values.begin() + c.first.size()), c.first);
    EXPECT_EQ(std::vector<int32_t>(recorder.values.end() - c.last.size(), recorder.values.end()), c.last);
}

// The values are thousandths rounded down. With 64 equal steps, step 1 is 15.6 and gives 15, step
// 3 is 46.9 and gives 46, and step 63 is 984.4 and gives 984. One byte past the threshold there
// are nine calls: eight equal steps fall just short of each eighth, so 124 instead of 125 and 999
// after the eighth, and the last byte brings 1000.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FixtureSize,
    testing::Values(SizeCase{"empty", 1, {1000}, {1000}}, SizeCase{"one_byte", 1, {1000}, {1000}},
                    SizeCase{"small_chunk", 1, {1000}, {1000}},
                    SizeCase{"small_chunk_plus_one", 2, {999, 1000}, {999, 1000}},
                    SizeCase{"a_million", 2, {524, 1000}, {524, 1000}},
                    SizeCase{"threshold", 64, {15, 31, 46, 62, 78}, {968, 984, 1000}},
                    SizeCase{"threshold_plus_one", 9, {124, 249, 374, 499, 624, 749, 874, 999, 1000}, {1000}}),
    [](const testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.fixture); });

TEST(ZelkoDll, StopAtTheFirstOrTheLastCallAnswersFalse)
{
    // Call 9 is the last one for this fixture, reporting 1000. The digest given is the right one,
    // so a false answer there shows that the method's refusal outweighs a match.
    for (size_t stopAt : {1, 9}) {
        Recorder recorder;
        recorder.stopAt = stopAt;
        const CallOutcome outcome = CallCheckMD5(Fixture("threshold_plus_one").c_str(),
                                                 FixtureDigest("threshold_plus_one").c_str(), RecordProgress,
                                                 &recorder);
        EXPECT_FALSE(outcome.answer) << "stop at " << stopAt;
        EXPECT_EQ(outcome.stackChange, 0);
        EXPECT_EQ(recorder.values.size(), stopAt);
    }
}

TEST(ZelkoDll, NullMethodStillVerifies)
{
    EXPECT_TRUE(CallCheckMD5(Fixture("a_million").c_str(), FixtureDigest("a_million").c_str(), nullptr, nullptr)
                    .answer);
}

// The digest passed is that of an empty message. If a failed open were treated as a file of no
// bytes, the digests would match and the answer would be true, so this choice exposes that
// mistake.
TEST(ZelkoDll, WhatCannotBeOpenedIsFalseWithoutProgress)
{
    const std::string missing = Fixture("no such file");
    const std::string folder = ProgramFolder() + "fixtures";
    const struct {
        const char *name;
        const char *path;
    } cases[] = {
        {"null", nullptr},
        {"empty", ""},
        {"missing", missing.c_str()},
        {"directory", folder.c_str()},
    };
    for (const auto &c : cases) {
        Recorder recorder;
        const CallOutcome outcome = CallCheckMD5(c.path, "d41d8cd98f00b204e9800998ecf8427e", RecordProgress, &recorder);
        EXPECT_FALSE(outcome.answer) << c.name;
        EXPECT_EQ(outcome.stackChange, 0) << c.name;
        EXPECT_TRUE(recorder.values.empty()) << c.name;
    }
}

TEST(ZelkoDll, FileHeldOpenForWritingCannotBeVerified)
{
    const std::string path = PrivateCopy("one_byte", "held_for_writing");
    // The writer shares both reading and writing, so its own terms do not keep a reader out. The
    // check fails because its open does not tolerate an existing writer.
    const HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    Recorder recorder;
    EXPECT_FALSE(CallCheckMD5(path.c_str(), FixtureDigest("one_byte").c_str(), RecordProgress, &recorder).answer);
    EXPECT_TRUE(recorder.values.empty());
    CloseHandle(writer);
    // The same file and digest succeed once the writer is gone, which ties the earlier false to
    // the open handle and not to the copy's contents.
    EXPECT_TRUE(CallCheckMD5(path.c_str(), FixtureDigest("one_byte").c_str(), nullptr, nullptr).answer);
}

TEST(ZelkoDll, WhileVerifyingOthersMayReadButNotWriteOrDelete)
{
    // The fixture takes two reports, 999 and then 1000, so the probes at the first call run with
    // one byte still to be read. A private copy keeps the shared fixture intact should the
    // deletion succeed.
    const std::string path = PrivateCopy("small_chunk_plus_one", "held_while_verifying");
    Recorder recorder;
    recorder.heldFile = path.c_str();
    EXPECT_TRUE(CallCheckMD5(path.c_str(), FixtureDigest("small_chunk_plus_one").c_str(), RecordProgress, &recorder)
                    .answer);
    EXPECT_TRUE(recorder.otherReaderOpened);
    EXPECT_FALSE(recorder.writerOpened);
    EXPECT_FALSE(recorder.deleted);
}

} // namespace
