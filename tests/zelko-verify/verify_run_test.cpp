// The worker of zelko-verify against a stand-in for CheckMD5 that reports
// progress as fast as it can: how many messages reach the window, what a
// cancel does, and which outcome each ending means.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "lib/temp_folder_windows.h"
#include "text_windows.h"
#include "verify_run.h"
#include "window_messages.h"

namespace {

// What the stand-in does, set by each test before the run.
struct StandIn {
    int calls = 1000;            // progress calls, 1 to 1000 thousandths
    DWORD pause = 0;             // milliseconds before each
    bool answer = true;          // what it answers after a complete run
    volatile LONG stoppedAt = 0; // the value whose call answered false
} standIn;

bool ZELKO_API FakeCheckMD5(const char *, const char *, ZelkoProgressMethod progress, void *object)
{
    for (int call = 1; call <= standIn.calls; call++) {
        if (standIn.pause > 0)
            Sleep(standIn.pause);
        const int32_t perMille = call * 1000 / standIn.calls;
        if (!progress(object, perMille)) {
            InterlockedExchange(&standIn.stoppedAt, perMille);
            return false;
        }
    }
    return standIn.answer;
}

class Worker : public testing::Test {
protected:
    void SetUp() override
    {
        standIn = StandIn();
        // Under wine the first window of a process can fail while the
        // prefix's desktop process is still starting for another program
        // of the same run; it is there within moments.
        for (int attempt = 0; attempt < 100 && window_ == nullptr; attempt++) {
            window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            if (window_ == nullptr)
                Sleep(50);
        }
        ASSERT_NE(window_, nullptr) << "error " << GetLastError();
        run_.window = window_;
        run_.checkMD5 = FakeCheckMD5;
        // An empty file that the worker opens before its call.
        Name(folder_.Write(L"empty", "").c_str());
        run_.expected = "9e107d9d372bb6826bd81d3542a419d6";
    }
    void Name(const wchar_t *path)
    {
        run_.path = path;
        std::string reason;
        ASSERT_TRUE(ActiveCodePageName(path, &run_.ansiPath, &reason)) << reason;
    }
    void TearDown() override
    {
        if (run_.thread != nullptr) {
            RequestCancel(&run_);
            WaitForSingleObject(run_.thread, INFINITE);
            CloseHandle(run_.thread);
        }
        DestroyWindow(window_);
    }
    // Takes every queued message of the run; true when WM_RUN_DONE was one.
    bool Drain(int *progressMessages)
    {
        MSG message;
        bool done = false;
        while (PeekMessageW(&message, window_, WM_RUN_PROGRESS, WM_RUN_DONE, PM_REMOVE)) {
            EXPECT_EQ(message.lParam, reinterpret_cast<LPARAM>(&run_));
            if (message.message == WM_RUN_PROGRESS) {
                (*progressMessages)++;
                TakeProgress(&run_);
            } else {
                done = true;
            }
        }
        return done;
    }
    HWND window_ = nullptr;
    TempFolderWindows folder_;
    ::Run run_; // testing::Test has a Run of its own
};

TEST_F(Worker, LeavesAtMostOneProgressMessageQueuedWhenTheWindowIsBusy)
{
    standIn.pause = 1; // 1000 calls over a second or more
    ASSERT_TRUE(StartRun(&run_));
    ASSERT_EQ(WaitForSingleObject(run_.thread, 30000), WAIT_OBJECT_0);
    int progressMessages = 0;
    EXPECT_TRUE(Drain(&progressMessages));
    EXPECT_EQ(progressMessages, 1);
    EXPECT_EQ(TakeProgress(&run_), 1000);
    EXPECT_EQ(StateOfRun(&run_), FileState::Matches);
}

TEST_F(Worker, PostsNoMoreOftenThanTheIntervalWhenTheWindowKeepsUp)
{
    standIn.pause = 2;
    const ULONGLONG start = GetTickCount64();
    ASSERT_TRUE(StartRun(&run_));
    int progressMessages = 0;
    while (!Drain(&progressMessages))
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_POSTMESSAGE);
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_GE(progressMessages, 2) << elapsed << " ms";
    EXPECT_LE(static_cast<ULONGLONG>(progressMessages), elapsed / ProgressInterval + 1) << elapsed << " ms";
}

TEST_F(Worker, CancelStopsTheRunAtTheNextProgressCall)
{
    standIn.pause = 5;
    ASSERT_TRUE(StartRun(&run_));
    while (InterlockedCompareExchange(&run_.perMille, 0, 0) < 100)
        Sleep(1);
    RequestCancel(&run_);
    const LONG reachedWhenCancelled = InterlockedCompareExchange(&run_.perMille, 0, 0);
    ASSERT_EQ(WaitForSingleObject(run_.thread, 5000), WAIT_OBJECT_0);
    // The call under way when Cancel came, or the one after it, says false.
    EXPECT_GE(standIn.stoppedAt, reachedWhenCancelled);
    EXPECT_LE(standIn.stoppedAt, reachedWhenCancelled + 1);
    EXPECT_EQ(run_.verdict.state, FileState::Stopped);
    EXPECT_EQ(StateOfRun(&run_), FileState::Stopped);
}

struct Ending {
    const char *name;
    int calls;      // 0: the file was never opened
    bool answer;    // CheckMD5's answer after its calls
    bool fileReads; // the file exists and reads to its end (else it is missing)
    FileState state;
};

const Ending Endings[] = {
    {"DigestsEqual", 1000, true, true, FileState::Matches},
    {"DigestsDiffer", 1000, false, true, FileState::DoesNotMatch},
    {"EmptyFileMatches", 1, true, true, FileState::Matches},
    {"EmptyFileDiffers", 1, false, true, FileState::DoesNotMatch},
    {"NeverOpened", 0, false, false, FileState::Missing},
    // The library's progress reaches 1000 even when reads fail part-way.
    {"ReadFailedThoughProgressEnded", 1000, false, false, FileState::Missing},
};

class RunEnding : public Worker, public testing::WithParamInterface<Ending> {};

TEST_P(RunEnding, DecidesTheState)
{
    standIn.calls = GetParam().calls;
    standIn.answer = GetParam().answer;
    if (!GetParam().fileReads)
        Name(L"C:\\nowhere\\file");
    ASSERT_TRUE(StartRun(&run_));
    ASSERT_EQ(WaitForSingleObject(run_.thread, 30000), WAIT_OBJECT_0);
    EXPECT_EQ(StateOfRun(&run_), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunEnding, testing::ValuesIn(Endings),
                         [](const testing::TestParamInfo<Ending> &info) { return std::string(info.param.name); });

bool ZELKO_API CutShortCheckMD5(const char *, const char *, ZelkoProgressMethod progress, void *object)
{
    progress(object, 250);
    return false;
}

// The file reads here to the expected digest: the library could not read
// what the host can.
TEST_F(Worker, ARunCutShortWithoutCancelCouldNotBeRead)
{
    run_.checkMD5 = CutShortCheckMD5;
    run_.expected = "d41d8cd98f00b204e9800998ecf8427e"; // the empty file's
    ASSERT_TRUE(StartRun(&run_));
    ASSERT_EQ(WaitForSingleObject(run_.thread, 30000), WAIT_OBJECT_0);
    EXPECT_EQ(StateOfRun(&run_), FileState::Unreadable);
}

TEST_F(Worker, ANameThatCannotReachTheLibraryIsNotPassedToIt)
{
    run_.refusal = "the name cannot be written in the system's ANSI code page";
    standIn.calls = 1000;
    ASSERT_TRUE(StartRun(&run_));
    ASSERT_EQ(WaitForSingleObject(run_.thread, 30000), WAIT_OBJECT_0);
    EXPECT_EQ(run_.perMille, -1);
    EXPECT_EQ(StateOfRun(&run_), FileState::Unreadable);
}

// The kit's verdict where the system counts the bytes each call reads: a
// false answer that the first read alone proves is a mismatch, without
// the file's own digest. CancelAfter is Cancel pressed as the verdict is
// shown.
enum class AfterVerdict { Waits, CancelAfter, FileLocked };
AfterVerdict afterVerdict = AfterVerdict::Waits;
HANDLE lockedFile = INVALID_HANDLE_VALUE;

FileVerdict FirstReadDecided(const FileCheck &check)
{
    ::Run *run = static_cast<::Run *>(check.stopObject);
    if (afterVerdict == AfterVerdict::CancelAfter)
        RequestCancel(run);
    if (afterVerdict == AfterVerdict::FileLocked) {
        // Opened by another that shares nothing: the file cannot be read.
        lockedFile = CreateFileW(run->path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(lockedFile, INVALID_HANDLE_VALUE) << GetLastError();
    }
    FileVerdict verdict;
    verdict.state = FileState::DoesNotMatch;
    return verdict;
}

struct OwnDigestCase {
    const char *name;
    AfterVerdict after;
    FileState own;      // what became of the read for the file's own MD5
    const char *digest; // its digest when read to the end
};

// RFC 1321's vector for "abc".
const OwnDigestCase OwnDigestCases[] = {
    {"ReadToTheEnd", AfterVerdict::Waits, FileState::Matches, "900150983cd24fb0d6963f7d28e17f72"},
    {"CancelledStopsItAndKeepsTheVerdict", AfterVerdict::CancelAfter, FileState::Stopped, ""},
    {"AFailedReadSaysWhy", AfterVerdict::FileLocked, FileState::Unreadable, ""},
};

class OwnDigestAfterTheVerdict : public Worker, public testing::WithParamInterface<OwnDigestCase> {};

// The verdict is posted before the file's own MD5 is read, and the run
// ends only after it; the verdict stands whatever became of that read.
TEST_P(OwnDigestAfterTheVerdict, FollowsTheVerdict)
{
    afterVerdict = GetParam().after;
    Name(folder_.Write(L"damaged", "abc").c_str());
    run_.checkFile = FirstReadDecided;
    ASSERT_TRUE(StartRun(&run_));
    std::vector<UINT> messages;
    MSG message;
    while (messages.empty() || messages.back() != WM_RUN_DONE) {
        ASSERT_GT(GetMessageW(&message, window_, WM_RUN_PROGRESS, WM_RUN_VERDICT), 0);
        if (message.message == WM_RUN_PROGRESS) {
            TakeProgress(&run_);
            continue;
        }
        messages.push_back(message.message);
        if (message.message == WM_RUN_VERDICT) {
            run_.verdictShown = true;
            EXPECT_TRUE(ComputingOwnDigest(&run_));
            EXPECT_EQ(StateOfRun(&run_), FileState::DoesNotMatch);
        }
    }
    WaitForSingleObject(run_.thread, INFINITE);
    if (lockedFile != INVALID_HANDLE_VALUE) {
        CloseHandle(lockedFile);
        lockedFile = INVALID_HANDLE_VALUE;
    }
    afterVerdict = AfterVerdict::Waits;
    EXPECT_EQ(messages, (std::vector<UINT>{WM_RUN_VERDICT, WM_RUN_DONE}));
    EXPECT_EQ(StateOfRun(&run_), FileState::DoesNotMatch);
    EXPECT_EQ(run_.own.state, GetParam().own);
    EXPECT_EQ(run_.own.digest, GetParam().digest);
    if (GetParam().own == FileState::Unreadable) {
        // The system's own words for a file another holds.
        std::wstring held = SystemMessage(ERROR_SHARING_VIOLATION);
        held.erase(held.find_last_not_of(L'.') + 1);
        EXPECT_EQ(OwnDigestFailure(&run_), held + L".");
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, OwnDigestAfterTheVerdict, testing::ValuesIn(OwnDigestCases),
                         [](const testing::TestParamInfo<OwnDigestCase> &info) { return std::string(info.param.name); });

// A mismatch that came with the file's digest (the stand-in reads nothing,
// so the kit read the file again) has nothing left to read: no verdict
// before the end.
TEST_F(Worker, AMismatchReadTwiceEndsWithItsDigest)
{
    standIn.answer = false;
    Name(folder_.Write(L"damaged", "abc").c_str());
    ASSERT_TRUE(StartRun(&run_));
    ASSERT_EQ(WaitForSingleObject(run_.thread, 30000), WAIT_OBJECT_0);
    int progressMessages = 0;
    EXPECT_TRUE(Drain(&progressMessages));
    EXPECT_EQ(run_.verdict.digest, "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_FALSE(ComputingOwnDigest(&run_));
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, window_, WM_RUN_VERDICT, WM_RUN_VERDICT, PM_REMOVE));
}

} // namespace
