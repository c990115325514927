// What a host that calls ZELKO.dll thousands of times relies on: defined
// answers for bad input, nothing left behind, exceptions passed through
// untouched, and calls from many threads at once.
#include <gtest/gtest.h>

#include <stdio.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "process_memory.h"
#include "seh_catch.h"
#include "zelko_dll.h"

namespace {

// The published MD5 of the three bytes "abc". Some tests also pass it with a file that has other
// content, where the answer must be false or does not matter.
constexpr const char *AbcDigest = "900150983cd24fb0d6963f7d28e17f72";

struct Counter {
    int calls = 0;
};

// Returns true so that the run goes on to its end. The object must be a Counter, since the cast
// does not check it.
bool ZELKO_PROGRESS_CONVENTION CountCalls(void *object, int32_t)
{
    static_cast<Counter *>(object)->calls++;
    return true;
}

// The expected digest as the parse reads it, on the fixture "abc": one
// progress call whatever the text, and true only where the text holds the
// digest in its first 32 characters.
TEST(BadInput, ExpectedTextsOfEveryShape)
{
    // 32 digits and 168 more characters make the 200 of the case below. As 'z' is no hex digit, a
    // parse that read past the digest would refuse the text.
    const std::string longText = std::string(AbcDigest) + std::string(168, 'z');
    const struct {
        const char *name;
        const char *text;
        bool answer;
    } cases[] = {
        {"null", nullptr, false},
        {"empty", "", false},
        {"31_characters", "900150983cd24fb0d6963f7d28e17f7", false},
        {"32_characters", AbcDigest, true},
        {"200_characters", longText.c_str(), true},
        {"upper_case", "900150983CD24FB0D6963F7D28E17F72", true},
        {"trailing_line_end", "900150983cd24fb0d6963f7d28e17f72\r\n", true},
        {"leading_space", " 900150983cd24fb0d6963f7d28e17f72", false},
        {"hex_prefix", "0x900150983cd24fb0d6963f7d28e17f72", false},
        {"bytes_above_127", "\x90\x01\x50\x98\x3c\xd2\x4f\xb0\xd6\x96\x3f\x7d\x28\xe1\x7f\x72", false},
    };
    for (const auto &c : cases) {
        Counter counter;
        EXPECT_EQ(CallCheckMD5(Fixture("abc").c_str(), c.text, CountCalls, &counter).answer, c.answer) << c.name;
        EXPECT_EQ(counter.calls, 1) << c.name << ": the file is read whatever the text";
    }
}

// A console would wait for keyboard input and a pipe for its writer: only
// files on disk are verified, and no such call hangs.
TEST(BadInput, DevicesAndPipesAreRefusedAtOnce)
{
    // The server end stays open and never writes, so a client that opened the pipe and read from
    // it would wait without end. The pipe must exist here, or its names would be refused merely
    // for naming nothing.
    const HANDLE pipe = CreateNamedPipeA("\\\\.\\pipe\\zelko-test", PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096,
                                         4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    // The last two spellings carry no device prefix of their own. They reach the pipe only once
    // "\\?\" is put in front, so they test a path that turns into a device name on the way to the
    // open.
    for (const char *path : {"NUL", "CON", "CONIN$", "\\\\.\\pipe\\zelko-test", "GLOBALROOT\\Device\\NamedPipe\\zelko-test",
                             "PIPE\\zelko-test"}) {
        Counter counter;
        // This digest is the MD5 of no bytes at all. If NUL were read like an empty file the
        // answer would be true, so false shows a refusal and not just a mismatch.
        EXPECT_FALSE(CallCheckMD5(path, "d41d8cd98f00b204e9800998ecf8427e", CountCalls, &counter).answer) << path;
        EXPECT_EQ(counter.calls, 0) << path;
    }
    CloseHandle(pipe);
}

// The wide path has room for 32,767 UTF-16 units with its terminator. The
// export's own open is watched through its import of CreateFileW.
int opensSeen = 0;
// Counted in UTF-16 units without the terminator, as lstrlenW does.
size_t lastOpenedLength = 0;

// Records the open and then forwards it unchanged. The patch changes only the DLL's import, so the
// CreateFileW called here is the real one and does not lead back into this function.
HANDLE WINAPI WatchCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE model)
{
    opensSeen++;
    lastOpenedLength = lstrlenW(name);
    return CreateFileW(name, access, share, security, disposition, flags, model);
}

TEST(BadInput, LongestPathThatFitsIsOpenedAndOneMoreIsNot)
{
    // The patch has to be in place before the counts mean anything: without it opensSeen would
    // stay 0 and the case of the path that is too long would pass unproved.
    ImportPatch patch(ZelkoModule(), "KERNEL32.dll", "CreateFileW", reinterpret_cast<void *>(WatchCreateFileW));
    ASSERT_TRUE(patch.applied());
    // "\\?\" and the terminator take five of the 32,767 units.
    for (const size_t length : {size_t(32762), size_t(32763)}) {
        // Builds a path of exactly the wanted length from names short enough for a file system. A
        // backslash is added at sizes 2, 202, 402 and so on, so each name has at most 199
        // characters. The size grows in twos: for 32762 the loop ends exactly there, and for 32763
        // it ends at 32762 and the resize adds a single 'f'.
        std::string path = "C:";
        while (path.size() + 2 <= length)
            path += path.size() % 200 == 2 ? "\\d" : "dd";
        path.resize(length, 'f');
        opensSeen = 0;
        lastOpenedLength = 0;
        Counter counter;
        // The answer is false for both lengths, so only the number of opens tells a path that was
        // tried from one that was refused.
        EXPECT_FALSE(CallCheckMD5(path.c_str(), AbcDigest, CountCalls, &counter).answer) << length;
        EXPECT_EQ(counter.calls, 0);
        if (length == 32762) {
            EXPECT_EQ(opensSeen, 1) << "a path that fits reaches the open";
            // The four units of the prefix and 32,762 of the path make 32,766, and the terminator
            // fills the last of the 32,767. One more character would need 32,768.
            EXPECT_EQ(lastOpenedLength, 32766u);
        } else {
            EXPECT_EQ(opensSeen, 0) << "a path that does not fit is refused before the open";
        }
    }
}

// A name in the ANSI code page opens the file that CreateFileA opens.
TEST(BadInput, AnsiNameBeyondAscii)
{
    // A hex escape takes in every hex digit that follows it, so the space and the dot here also
    // end the escapes before them.
    const std::string path = Fixture("caf\xe9 \xc4\xd6\xdc.txt");
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written;
    WriteFile(file, "abc", 3, &written, nullptr);
    // The handle was opened with no sharing, so it must be closed before the check or the
    // library's own open would fail.
    CloseHandle(file);
    EXPECT_TRUE(CallCheckMD5(path.c_str(), AbcDigest, nullptr, nullptr).answer);
    DeleteFileA(path.c_str());
}

// A method that raises a structured exception, or takes a processor fault,
// at a chosen call.
struct Raiser {
    // Counted from 1. With 0 the method does not raise, because the count is raised before it is
    // compared.
    int raiseAt;
    bool fault; // an access violation instead of RaiseException
    int calls = 0;
};

constexpr DWORD HostExceptionCode = 0xE0001234;

// Counts the call first and raises at the chosen one, otherwise returning true so that the run
// reaches it. The volatile write cannot be dropped by the compiler and faults because the lowest
// addresses of a process are not mapped.
bool ZELKO_PROGRESS_CONVENTION RaiseAtCall(void *object, int32_t perMille)
{
    Raiser *raiser = static_cast<Raiser *>(object);
    if (++raiser->calls == raiser->raiseAt) {
        if (raiser->fault)
            *static_cast<volatile int *>(reinterpret_cast<void *>(uintptr_t(0x10))) = perMille;
        const ULONG_PTR parameters[2] = {0x5eed, static_cast<ULONG_PTR>(perMille)};
        RaiseException(HostExceptionCode, 0, 2, parameters);
    }
    return true;
}

struct RaisingCall {
    const char *file;
    Raiser *raiser;
};

// Gives the export the one-argument shape that CallCatchingStructuredException calls. The answer
// is dropped, since an exception is expected to leave the call before there is one.
void CallWithRaiser(void *argument)
{
    const RaisingCall *call = static_cast<const RaisingCall *>(argument);
    CheckMD5Function checkMD5 = LoadedCheckMD5();
    checkMD5(call->file, AbcDigest, RaiseAtCall, call->raiser);
}

TEST(Exceptions, PassThroughUnchangedAndTheCallReleasesEverything)
{
    const std::string file = PrivateCopy("threshold_plus_one", "raising"); // nine progress calls
    // A complete run before the baseline, so that memory which the process acquires once, on first
    // use, is not taken for a leak of the first case.
    Raiser warmUp{0, false};
    CallCheckMD5(file.c_str(), AbcDigest, RaiseAtCall, &warmUp);
    const uint64_t committed = CommittedPrivateBytes();
    const int executable = CountPrivateExecutableRegions();

    const struct {
        const char *name;
        int raiseAt;
        bool fault;
    } cases[] = {
        {"raised_at_first_call", 1, false}, {"raised_at_middle_call", 5, false}, {"raised_at_last_call", 9, false},
        {"fault_at_first_call", 1, true},   {"fault_at_last_call", 9, true},
    };
    for (const auto &c : cases) {
        Raiser raiser{c.raiseAt, c.fault};
        RaisingCall call{file.c_str(), &raiser};
        CaughtException caught = {};
        // The record in caught is filled only when this answers 1, so the case cannot go on
        // without it.
        ASSERT_EQ(CallCatchingStructuredException(CallWithRaiser, &call, &caught), 1u)
            << c.name;
        // Equality also shows that the method is not called again once it has raised: a raise at
        // call 5 of nine leaves the count at 5.
        EXPECT_EQ(raiser.calls, c.raiseAt) << c.name;
        if (c.fault) {
            EXPECT_EQ(caught.code, static_cast<uint32_t>(EXCEPTION_ACCESS_VIOLATION)) << c.name;
            EXPECT_EQ(caught.parameters[1], 0x10u) << c.name << ": the faulting address";
        } else {
            EXPECT_EQ(caught.code, HostExceptionCode) << c.name;
            EXPECT_EQ(caught.flags, 0u) << c.name;
            // The count is asserted before a parameter is read.
            ASSERT_EQ(caught.parameterCount, 2u) << c.name;
            EXPECT_EQ(caught.parameters[0], 0x5eedu) << c.name;
        }
        // These three checks run after each case and not once at the end, so the first case that
        // leaves something behind is named.
        EXPECT_TRUE(FileOpensForWriting(file)) << c.name << ": the file is closed";
        EXPECT_EQ(CountPrivateExecutableRegions(), executable) << c.name << ": no executable region is left";
        EXPECT_EQ(CommittedPrivateBytes(), committed) << c.name << ": buffer and path are freed";
    }
}

// Calls of every kind, many times over in one process, leave the process as
// they found it.
TEST(NoLeak, TenThousandCallsOfEveryKind)
{
    const std::string file = PrivateCopy("one_byte", "opened_ten_thousand_times");
    const std::string digest = FixtureDigest("one_byte");
    const std::string missing = Fixture("no such file");
    struct Stopper {
        static bool ZELKO_PROGRESS_CONVENTION Stop(void *, int32_t) { return false; }
    };
    // Returns true when the answer was the expected one, whatever the kind: 0 is a match, 1 a run
    // stopped by its method, 2 a wrong digest and 3 a missing file. The last three negate the
    // answer because CheckMD5 must say false.
    auto callOfKind = [&](int kind) {
        Counter counter;
        switch (kind % 4) {
        case 0:
            return CallCheckMD5(file.c_str(), digest.c_str(), CountCalls, &counter).answer;
        case 1:
            return !CallCheckMD5(file.c_str(), digest.c_str(), Stopper::Stop, nullptr).answer;
        case 2:
            return !CallCheckMD5(file.c_str(), AbcDigest, CountCalls, &counter).answer;
        default:
            return !CallCheckMD5(missing.c_str(), digest.c_str(), CountCalls, &counter).answer;
        }
    };
    // One call of each kind before the baseline, so that first-use allocations of every path are
    // already counted in it.
    for (int kind = 0; kind < 4; kind++)
        callOfKind(kind);
    const uint64_t committed = CommittedPrivateBytes();
    const int executable = CountPrivateExecutableRegions();

    int wrongAnswers = 0, fileLeftOpen = 0;
    // Each kind gets 2,500 of the calls. Failures are summed rather than expected one by one,
    // which keeps a lasting fault to one message instead of thousands.
    for (int i = 0; i < 10000; i++) {
        wrongAnswers += callOfKind(i) ? 0 : 1;
        fileLeftOpen += FileOpensForWriting(file) ? 0 : 1;
    }
    EXPECT_EQ(wrongAnswers, 0);
    EXPECT_EQ(fileLeftOpen, 0);
    EXPECT_EQ(CountPrivateExecutableRegions(), executable);
    EXPECT_EQ(CommittedPrivateBytes(), committed);
    printf("10,000 calls: committed private bytes %llu before, %llu after; executable regions %d before, %d after\n",
           static_cast<unsigned long long>(committed), static_cast<unsigned long long>(CommittedPrivateBytes()),
           executable, CountPrivateExecutableRegions());
}

// Each thread records its own sequence of progress values.
struct Sequence {
    std::vector<int32_t> values;
};

bool ZELKO_PROGRESS_CONVENTION RecordValue(void *object, int32_t perMille)
{
    static_cast<Sequence *>(object)->values.push_back(perMille);
    return true;
}

TEST(Threads, EightThreadsAtOnceGetTheirOwnAnswersAndSequences)
{
    struct Job {
        const char *fixture;
        std::vector<int32_t> sequence;
    };
    const std::vector<Job> jobs = {
        {"one_byte", {1000}}, {"small_chunk_plus_one", {999, 1000}}, {"a_million", {524, 1000}},
        {"small_chunk", {1000}}, {"empty", {1000}}, {"abc", {1000}}, {"one_byte", {1000}},
        {"a_million", {524, 1000}},
    };
    const std::string shared = Fixture("small_chunk_plus_one");
    const std::string sharedDigest = FixtureDigest("small_chunk_plus_one");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (const Job &job : jobs) {
        // Each thread gets its own copy of job. The shared strings and the counter are captured by
        // reference, which holds because all threads are joined before the test ends.
        threads.emplace_back([&, job] {
            const std::string own = Fixture(job.fixture);
            const std::string ownDigest = FixtureDigest(job.fixture);
            const CheckMD5Function checkMD5 = LoadedCheckMD5();
            for (int i = 0; i < 200; i++) {
                // On odd turns all the threads use one file, so an open that shut out other
                // readers would show up as failures. Even turns use the thread's own fixture, so
                // values that strayed between threads would differ from the expected sequence.
                const bool useShared = i % 2 == 1;
                // A new Sequence for each call, on the thread's own stack, lets RecordValue append
                // without a lock.
                Sequence sequence;
                const bool answer = checkMD5(useShared ? shared.c_str() : own.c_str(),
                                             useShared ? sharedDigest.c_str() : ownDigest.c_str(), RecordValue,
                                             &sequence);
                const std::vector<int32_t> expected =
                    useShared ? std::vector<int32_t>{999, 1000} : job.sequence;
                if (!answer || sequence.values != expected)
                    failures++;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
