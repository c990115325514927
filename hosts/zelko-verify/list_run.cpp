/*
 * Runs one check list from reading to last verdict. The run's thread loads the records, posts
 * WM_LIST_LOADED, then works beside up to jobs - 1 further threads, each drawing the next index
 * from a shared counter until the files run out or the run is cancelled. Results reach the window
 * through each record's stage, read by RowOf. WM_LIST_FINISHED is posted only after the other
 * workers have been joined, so no worker touches the ListRun after that.
 */
#include "list_run.h"

#include "file_check.h"
#include "library_name_windows.h"
#include "text_windows.h"
#include "window_messages.h"

namespace {

// The object is the address of a perMille field. The answer is true even during a cancel, which
// goes through StopOnCancel instead.
bool ZELKO_PROGRESS_CONVENTION StorePerMille(void *object, int32_t perMille)
{
    InterlockedExchange(static_cast<volatile LONG *>(object), perMille);
    return true;
}

bool StopOnCancel(void *object)
{
    return ListRunCancelled(static_cast<ListRun *>(object));
}

void PublishVerifying(FileRecord *file)
{
    InterlockedExchange(&file->stage, static_cast<LONG>(RowStage::Verifying));
}

// The interlocked write to stage comes last and is a full barrier: a reader that sees Ended also
// sees the finished reason and state. Moved up, it would let the window read a half-written
// string.
void PublishEnded(FileRecord *file, FileState state, const std::wstring &reason)
{
    file->reason = reason;
    file->state = state;
    InterlockedExchange(&file->stage, static_cast<LONG>(RowStage::Ended));
}

void VerifyFile(ListRun *run, FileRecord *file)
{
    if (file->absentAtLoad) {
        PublishEnded(file, FileState::Missing, L"");
        return;
    }
    PublishVerifying(file);
    ListedCheck check;
    check.checkMD5 = run->checkMD5;
    check.listed = &file->listed;
    check.isFolder = file->isFolder;
    check.perMille = &file->perMille;
    check.stopRequested = StopOnCancel;
    check.stopObject = run;
    const ListedVerdict verdict = VerifyListed(check);
    PublishEnded(file, verdict.state, verdict.reason);
}

DWORD WINAPI Worker(void *parameter)
{
    ListRun *run = static_cast<ListRun *>(parameter);
    const LONG count = static_cast<LONG>(run->files.size());
    while (!ListRunCancelled(run)) {
        // The increment returns the new value, so minus 1 gives the index taken: the first caller
        // gets 0. No two workers can get the same file.
        const LONG next = InterlockedIncrement(&run->nextFile) - 1;
        if (next >= count)
            break;
        VerifyFile(run, &run->files[static_cast<size_t>(next)]);
    }
    return 0;
}

void LoadList(ListRun *run)
{
    CheckListContent content;
    run->listRead = ReadCheckList(run->listPath, &content, &run->listError);
    run->improperLines = content.improperLines;
    // Sized once, before the other workers exist, because they hold pointers into the vector that
    // a later resize would break.
    run->files.resize(content.files.size());
    for (size_t i = 0; i < content.files.size(); i++) {
        FileRecord &file = run->files[i];
        file.listed = content.files[i];
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExW(LiteralName(file.listed.path).c_str(), GetFileExInfoStandard, &data)) {
            file.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            file.size = file.isFolder ? 0 : static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 |
                                                                 data.nFileSizeLow);
            run->totalBytes += file.size;
        } else {
            const DWORD error = GetLastError();
            // Other errors, such as access denied, leave the file to be verified, so that its
            // result can carry a reason.
            file.absentAtLoad = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        }
    }
}

DWORD WINAPI RunList(void *parameter)
{
    ListRun *run = static_cast<ListRun *>(parameter);
    LoadList(run);
    PostMessageW(run->window, WM_LIST_LOADED, 0, reinterpret_cast<LPARAM>(run));

    // This thread is one of the workers; the others join it.
    std::vector<HANDLE> others;
    // Starts at 1 because this thread counts as a worker: 3 files with jobs at 8 make 2 more
    // threads. A thread that cannot be made only means fewer workers.
    for (unsigned i = 1; i < run->jobs && i < run->files.size(); i++) {
        const HANDLE thread = CreateThread(nullptr, 0, Worker, run, 0, nullptr);
        if (thread != nullptr)
            others.push_back(thread);
    }
    Worker(run);
    for (HANDLE thread : others) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    PostMessageW(run->window, WM_LIST_FINISHED, 0, reinterpret_cast<LPARAM>(run));
    return 0;
}

} // namespace

// The kit decides; the window only words a folder's reason as a person
// who has never seen a directory reads it.
ListedVerdict VerifyListed(const ListedCheck &listedCheck)
{
    FileCheck check;
    std::string reason;
    if (!ActiveCodePageName(LibraryName(listedCheck.listed->path), &check.libraryName, &reason))
        return {FileState::Unreadable, WideFromUtf8(reason)};
    check.checkMD5 = listedCheck.checkMD5;
    check.expected = listedCheck.listed->digest;
    check.method = StorePerMille;
    check.object = const_cast<LONG *>(listedCheck.perMille);
    check.stopRequested = listedCheck.stopRequested;
    check.stopObject = listedCheck.stopObject;
    const FileVerdict verdict = CheckFile(check);
    if (verdict.state == FileState::Unreadable && listedCheck.isFolder)
        return {verdict.state, L"It is a folder, not a file."};
    return {verdict.state, WideFromUtf8(verdict.reason)};
}

bool StartListRun(ListRun *run)
{
    run->startTick = GetTickCount64();
    run->thread = CreateThread(nullptr, 0, RunList, run, 0, nullptr);
    return run->thread != nullptr;
}

void CancelListRun(ListRun *run)
{
    InterlockedExchange(&run->cancelRequested, 1);
}

bool ListRunCancelled(ListRun *run)
{
    // Exchanging 0 for 0 changes nothing; it is an atomic read of the flag.
    return InterlockedCompareExchange(&run->cancelRequested, 0, 0) != 0;
}

RowState RowOf(const FileRecord &file)
{
    RowState row;
    row.stage = static_cast<RowStage>(InterlockedCompareExchange(const_cast<volatile LONG *>(&file.stage), 0, 0));
    if (row.stage == RowStage::Ended)
        row.state = file.state;
    return row;
}
