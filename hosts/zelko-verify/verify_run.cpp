#include "verify_run.h"

#include <wctype.h>

#include "held_file.h"
#include "library_name_windows.h"
#include "md5/md5.h"
#include "path_text.h"
#include "text_windows.h"
#include "window_messages.h"

namespace {

// At most one WM_RUN_PROGRESS queued, and none sooner than ProgressInterval
// after the last.
void PostProgress(Run *run)
{
    const ULONGLONG now = GetTickCount64();
    // The interval is tested first: claiming messagePending and then not posting would leave it at
    // 1 with no message to clear it, and progress would stop for good. A failed post gives the
    // claim back for the same reason.
    if (now - run->lastPostTick >= ProgressInterval &&
        InterlockedCompareExchange(&run->messagePending, 1, 0) == 0) {
        run->lastPostTick = now;
        if (!PostMessageW(run->window, WM_RUN_PROGRESS, 0, reinterpret_cast<LPARAM>(run)))
            InterlockedExchange(&run->messagePending, 0);
    }
}

bool ZELKO_PROGRESS_CONVENTION OnProgress(void *object, int32_t perMille)
{
    Run *run = static_cast<Run *>(object);
    InterlockedExchange(&run->perMille, perMille);
    PostProgress(run);
    return true;
}

void OnReadProgress(void *object, int32_t perMille)
{
    Run *run = static_cast<Run *>(object);
    InterlockedExchange(&run->rereadPerMille, perMille);
    PostProgress(run);
}

bool StopOnCancel(void *object)
{
    return CancelRequested(static_cast<Run *>(object));
}

// The kit's reason for a folder is md5sum's; a person who chose one needs
// to hear that it is not a file.
bool IsFolder(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(LiteralName(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A read for the file's own MD5: where its progress goes, and the size it
// is counted against.
struct OwnRead {
    Run *run;
    volatile LONG *perMille;
    int64_t size;
};

// Its progress as the library's would be, and Cancel.
bool OwnReadStops(const void *object, int64_t bytesRead)
{
    const OwnRead *read = static_cast<const OwnRead *>(object);
    const int64_t size = read->size;
    InterlockedExchange(read->perMille,
                        size > 0 ? static_cast<LONG>((bytesRead < size ? bytesRead : size) * 1000 / size) : 1000);
    PostProgress(read->run);
    return CancelRequested(read->run);
}

// The file's own MD5, read as the kit reads a file after a false answer:
// with the project's engine, from the file opened as CheckMD5 opens it.
// Matches stands for read to its end, with the digest. *size is the file's.
FileVerdict ComputedDigest(Run *run, volatile LONG *perMille, int64_t *size)
{
    FileVerdict verdict;
    HeldFile file;
    const HeldOpen opened = OpenHeldFile(run->ansiPath, &file, &verdict.reason);
    if (opened != HeldOpen::Opened) {
        verdict.state = opened == HeldOpen::Missing ? FileState::Missing : FileState::Unreadable;
        return verdict;
    }
    *size = HeldFileSize(file);
    const OwnRead own{run, perMille, *size};
    MD5_CTX context;
    MD5Init(&context);
    const HeldRead read = ReadHeldFile(file, &context, OwnReadStops, &own, &verdict.reason);
    CloseHeldFile(file);
    if (read != HeldRead::Complete) {
        verdict.state = read == HeldRead::Stopped ? FileState::Stopped : FileState::Unreadable;
        return verdict;
    }
    MD5Digest digest;
    MD5Final(&digest, &context);
    verdict.digest = HexDigits(digest);
    verdict.state = FileState::Matches;
    return verdict;
}

DWORD WINAPI RunWorker(void *parameter)
{
    Run *run = static_cast<Run *>(parameter);
    run->lastPostTick = GetTickCount64();
    if (run->refusal.empty() && run->expected.empty()) {
        run->verdict = ComputedDigest(run, &run->perMille, &run->size);
        run->isFolder = run->verdict.state == FileState::Unreadable && IsFolder(run->path);
    } else if (run->refusal.empty()) {
        FileCheck check;
        check.checkMD5 = run->checkMD5;
        check.libraryName = run->ansiPath;
        check.expected = run->expected;
        check.method = OnProgress;
        check.object = run;
        check.stopRequested = StopOnCancel;
        check.stopObject = run;
        check.size = &run->size;
        check.readProgress = OnReadProgress;
        run->verdict = run->checkFile(check);
        run->isFolder = run->verdict.state == FileState::Unreadable && IsFolder(run->path);
        // The dialog shows a damaged file's own MD5; when the first read
        // alone decided, the verdict is not kept waiting for it.
        if (run->verdict.state == FileState::DoesNotMatch && run->verdict.digest.empty()) {
            InterlockedExchange(&run->ownPerMille, 0);
            PostMessageW(run->window, WM_RUN_VERDICT, 0, reinterpret_cast<LPARAM>(run));
            int64_t size = -1;
            run->own = ComputedDigest(run, &run->ownPerMille, &size);
        }
    } else {
        run->verdict.reason = run->refusal;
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
    volatile LONG *latest = ComputingOwnDigest(run) ? &run->ownPerMille
                            : Rereading(run)        ? &run->rereadPerMille
                                                    : &run->perMille;
    return InterlockedCompareExchange(latest, 0, 0);
}

bool ComputingOwnDigest(Run *run)
{
    return InterlockedCompareExchange(&run->ownPerMille, 0, 0) >= 0;
}

bool Rereading(Run *run)
{
    // Zero already counts as rereading, since the field starts at -1.
    return InterlockedCompareExchange(&run->rereadPerMille, 0, 0) >= 0;
}

FileState StateOfRun(Run *run)
{
    return CancelRequested(run) && !run->verdictShown ? FileState::Stopped : run->verdict.state;
}

namespace {

// Why `verdict` could not read the run's file, in the system's words, and
// whether it is the file or its folder that is not there.
std::wstring ReasonOf(Run *run, const FileVerdict &verdict)
{
    if (verdict.state == FileState::Missing) {
        const std::wstring folder = run->path.substr(0, run->path.find_last_of(L"\\/") + 1);
        const bool folderThere = GetFileAttributesW(LiteralName(folder).c_str()) != INVALID_FILE_ATTRIBUTES;
        const std::wstring message = SystemMessage(folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        if (!message.empty())
            return message;
    }
    std::wstring reason = WideFromUtf8(verdict.reason);
    if (!reason.empty())
        reason[0] = static_cast<wchar_t>(towupper(reason[0]));
    return reason + L".";
}

} // namespace

std::wstring UnreadableReason(Run *run)
{
    if (run->isFolder)
        return L"\u201c" + FileName(run->path) + L"\u201d is a folder, not a file: choose a file in it.";
    return ReasonOf(run, run->verdict);
}

std::wstring OwnDigestFailure(Run *run)
{
    return ReasonOf(run, run->own);
}
