#include "verify_run.h"

#include "path_text.h"

namespace {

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

// The reader's own open gives the size for the progress text and, when the
// file cannot be opened, the system's reason; CheckMD5 answers only false.
// It opens the name as the library does, so long paths and shares alike.
void ProbeFile(Run *run)
{
    const std::wstring literal = L"\\\\?\\" + LibraryName(run->path);
    const HANDLE file = CreateFileW(literal.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        run->openError = GetLastError();
        return;
    }
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size))
        run->size = size.QuadPart;
    CloseHandle(file);
}

DWORD WINAPI RunWorker(void *parameter)
{
    Run *run = static_cast<Run *>(parameter);
    // An openError set beforehand means the name cannot reach CheckMD5.
    if (run->openError == 0) {
        ProbeFile(run);
        run->lastPostTick = GetTickCount64();
        run->answer = run->checkMD5(run->ansiPath.c_str(), run->expected.c_str(), OnProgress, run);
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
    // A run that reached 1000 read the whole file: the digests differ.
    // Anything else stopped before the end, so the file could not be read.
    if (InterlockedCompareExchange(&run->perMille, 0, 0) == 1000)
        return Outcome::DoesNotMatch;
    return Outcome::CouldNotBeRead;
}
