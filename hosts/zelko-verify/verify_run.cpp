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

// The file's own read, with no digest to compare: its progress as the
// library's would be, and Cancel.
bool ComputeStops(const void *object, int64_t bytesRead)
{
    Run *run = const_cast<Run *>(static_cast<const Run *>(object));
    const int64_t size = run->size;
    OnProgress(run, size > 0 ? static_cast<int32_t>((bytesRead < size ? bytesRead : size) * 1000 / size) : 1000);
    return CancelRequested(run);
}

// The file's own MD5, read as the kit reads a file after a false answer:
// with the project's engine, from the file opened as CheckMD5 opens it.
// Matches stands for read to its end, with the digest.
FileVerdict ComputedDigest(Run *run)
{
    FileVerdict verdict;
    HeldFile file;
    const HeldOpen opened = OpenHeldFile(run->ansiPath, &file, &verdict.reason);
    if (opened != HeldOpen::Opened) {
        verdict.state = opened == HeldOpen::Missing ? FileState::Missing : FileState::Unreadable;
        return verdict;
    }
    run->size = HeldFileSize(file);
    MD5_CTX context;
    MD5Init(&context);
    const HeldRead read = ReadHeldFile(file, &context, ComputeStops, run, &verdict.reason);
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
        run->verdict = ComputedDigest(run);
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
        run->verdict = CheckFile(check);
        // The dialog shows a damaged file's own MD5; when the first read
        // alone decided, it is computed now.
        if (run->verdict.state == FileState::DoesNotMatch && run->verdict.digest.empty()) {
            const FileVerdict own = ComputedDigest(run);
            if (own.state == FileState::Matches)
                run->verdict.digest = own.digest;
        }
        run->isFolder = run->verdict.state == FileState::Unreadable && IsFolder(run->path);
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
    return Rereading(run) ? InterlockedCompareExchange(&run->rereadPerMille, 0, 0)
                          : InterlockedCompareExchange(&run->perMille, 0, 0);
}

bool Rereading(Run *run)
{
    return InterlockedCompareExchange(&run->rereadPerMille, 0, 0) >= 0;
}

FileState StateOfRun(Run *run)
{
    return CancelRequested(run) ? FileState::Stopped : run->verdict.state;
}

std::wstring UnreadableReason(Run *run)
{
    // A path that names nothing: the system's words, not md5sum's, and
    // whether it is the file or its folder that is not there.
    if (run->verdict.state == FileState::Missing) {
        const std::wstring folder = run->path.substr(0, run->path.find_last_of(L"\\/") + 1);
        const bool folderThere = GetFileAttributesW(LiteralName(folder).c_str()) != INVALID_FILE_ATTRIBUTES;
        const std::wstring message = SystemMessage(folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        if (!message.empty())
            return message;
    }
    if (run->isFolder)
        return L"\u201c" + FileName(run->path) + L"\u201d is a folder, not a file: choose a file in it.";
    std::wstring reason = WideFromUtf8(run->verdict.reason);
    if (!reason.empty())
        reason[0] = static_cast<wchar_t>(towupper(reason[0]));
    return reason + L".";
}
