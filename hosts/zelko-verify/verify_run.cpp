#include "verify_run.h"

#include <vector>

#include "library_name.h"

namespace {

constexpr DWORD ReadBlockSize = 1 << 16;

bool ZELKO_PROGRESS_CONVENTION OnProgress(void *object, int32_t perMille)
{
    Run *run = static_cast<Run *>(object);
    InterlockedExchange(&run->perMille, perMille);
    const ULONGLONG now = GetTickCount64();
    if (now - run->lastPostTick >= ProgressInterval &&
        InterlockedCompareExchange(&run->messagePending, 1, 0) == 0) {
        run->lastPostTick = now;
        if (!PostMessageW(run->window, WM_RUN_PROGRESS, 0, reinterpret_cast<LPARAM>(run)))
            InterlockedExchange(&run->messagePending, 0);
    }
    return !CancelRequested(run);
}

// The reader's own opens take the name as the library takes it, so long
// paths and shares open alike, with the same sharing.
HANDLE OpenAsLibrary(Run *run)
{
    const std::wstring literal = LiteralName(run->path);
    return CreateFileW(literal.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// The size for the progress text and, when the file cannot be opened, the
// system's reason; CheckMD5 answers only false.
void ProbeFile(Run *run)
{
    const HANDLE file = OpenAsLibrary(run);
    if (file == INVALID_HANDLE_VALUE) {
        run->openError = GetLastError();
        return;
    }
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size))
        run->size = size.QuadPart;
    CloseHandle(file);
}

// CheckMD5 answers false for a mismatch and for a failed read alike, and its
// progress reaches 1000 even when reads fail part-way. Only a file that
// reads to its end here did not match; otherwise the reason is kept.
bool ReadsToEnd(Run *run)
{
    const HANDLE file = OpenAsLibrary(run);
    if (file == INVALID_HANDLE_VALUE) {
        run->openError = GetLastError();
        return false;
    }
    std::vector<char> block(ReadBlockSize);
    DWORD got = 0;
    bool complete = false;
    while (!CancelRequested(run)) {
        if (!ReadFile(file, block.data(), ReadBlockSize, &got, nullptr)) {
            run->openError = GetLastError();
            break;
        }
        if (got == 0) {
            complete = true;
            break;
        }
    }
    CloseHandle(file);
    return complete;
}

// The library would only answer false; a person needs to hear why.
bool IsFolder(Run *run)
{
    const DWORD attributes = GetFileAttributesW(LiteralName(run->path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

DWORD WINAPI RunWorker(void *parameter)
{
    Run *run = static_cast<Run *>(parameter);
    // An openError set beforehand means the name cannot reach CheckMD5.
    run->isFolder = run->openError == 0 && IsFolder(run);
    if (run->openError == 0 && !run->isFolder) {
        ProbeFile(run);
        run->lastPostTick = GetTickCount64();
        run->answer = run->checkMD5(run->ansiPath.c_str(), run->expected.c_str(), OnProgress, run);
        if (!run->answer && InterlockedCompareExchange(&run->perMille, 0, 0) == 1000 && !CancelRequested(run))
            run->readToEnd = ReadsToEnd(run);
    }
    PostMessageW(run->window, WM_RUN_DONE, 0, reinterpret_cast<LPARAM>(run));
    return 0;
}

} // namespace

bool StartRun(Run *run)
{
    run->startTick = GetTickCount64();
    run->thread = CreateThread(nullptr, 0, RunWorker, run, 0, nullptr);
    return run->thread != nullptr;
}

void RequestCancel(Run *run)
{
    InterlockedExchange(&run->cancelRequested, 1);
}

bool CancelRequested(Run *run)
{
    return InterlockedCompareExchange(&run->cancelRequested, 0, 0) != 0;
}

int32_t TakeProgress(Run *run)
{
    InterlockedExchange(&run->messagePending, 0);
    return InterlockedCompareExchange(&run->perMille, 0, 0);
}

Outcome DecideOutcome(Run *run)
{
    if (CancelRequested(run))
        return Outcome::Cancelled;
    if (run->answer)
        return Outcome::Verified;
    return run->readToEnd ? Outcome::DoesNotMatch : Outcome::CouldNotBeRead;
}
