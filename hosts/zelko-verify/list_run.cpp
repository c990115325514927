#include "list_run.h"

#include "library_name.h"
#include "path_text.h"
#include "system_message.h"

namespace {

constexpr unsigned MostDefaultJobs = 8;
constexpr DWORD ReadBlockSize = 1 << 16;

struct FileProgress {
    ListRun *run;
    FileState *file;
};

bool ZELKO_PROGRESS_CONVENTION OnFileProgress(void *object, int32_t perMille)
{
    const FileProgress *progress = static_cast<const FileProgress *>(object);
    InterlockedExchange(&progress->file->perMille, perMille);
    return !ListRunCancelled(progress->run);
}

void Publish(FileState *file, FileStatus status, const std::wstring &reason = std::wstring())
{
    file->reason = reason;
    InterlockedExchange(&file->status, static_cast<LONG>(status));
}

bool NamesNoFile(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// CheckMD5 answers false for a mismatch and for a failed read alike. The
// handle opened before the call is read to its end: a file that reads to
// its end did not match; otherwise the system's reason is kept.
bool ReadsToEnd(ListRun *run, HANDLE file, DWORD *error)
{
    LARGE_INTEGER start = {};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
        *error = GetLastError();
        return false;
    }
    std::vector<char> block(ReadBlockSize);
    DWORD got = 0;
    while (!ListRunCancelled(run)) {
        if (!ReadFile(file, block.data(), ReadBlockSize, &got, nullptr)) {
            *error = GetLastError();
            return false;
        }
        if (got == 0)
            return true;
    }
    return false;
}

void VerifyFile(ListRun *run, FileState *file)
{
    if (file->isFolder) {
        Publish(file, FileStatus::CouldNotBeRead, L"It is a folder, not a file.");
        return;
    }
    std::string ansiName;
    if (!ToActiveCodePage(LibraryName(file->listed.path), &ansiName)) {
        Publish(file, FileStatus::CouldNotBeRead, L"Its name cannot be written in the system's code page.");
        return;
    }
    // Opened under the library's rules before the call, so that what is read
    // after a false answer is the file that was verified.
    const HANDLE handle = CreateFileW(LiteralName(file->listed.path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (NamesNoFile(error))
            Publish(file, FileStatus::Missing);
        else
            Publish(file, FileStatus::CouldNotBeRead, SystemMessage(error));
        return;
    }
    Publish(file, FileStatus::Verifying);
    FileProgress progress = {run, file};
    const bool matches = run->checkMD5(ansiName.c_str(), file->listed.digest.c_str(), OnFileProgress, &progress);
    DWORD error = 0;
    if (ListRunCancelled(run))
        Publish(file, FileStatus::Cancelled);
    else if (matches)
        Publish(file, FileStatus::Ok);
    else if (ReadsToEnd(run, handle, &error))
        Publish(file, FileStatus::DoesNotMatch);
    else if (ListRunCancelled(run))
        Publish(file, FileStatus::Cancelled);
    else
        Publish(file, FileStatus::CouldNotBeRead,
                error != 0 ? SystemMessage(error) : L"It could not be read to its end.");
    CloseHandle(handle);
}

DWORD WINAPI Worker(void *parameter)
{
    ListRun *run = static_cast<ListRun *>(parameter);
    const LONG count = static_cast<LONG>(run->files.size());
    while (!ListRunCancelled(run)) {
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
    run->files.resize(content.files.size());
    for (size_t i = 0; i < content.files.size(); i++) {
        FileState &file = run->files[i];
        file.listed = content.files[i];
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExW(LiteralName(file.listed.path).c_str(), GetFileExInfoStandard, &data)) {
            file.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            file.size = file.isFolder ? 0 : static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 |
                                                                 data.nFileSizeLow);
            run->totalBytes += file.size;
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

unsigned DefaultJobs()
{
    DWORD_PTR processMask = 0, systemMask = 0;
    unsigned processors = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) {
        for (; processMask != 0; processMask &= processMask - 1)
            processors++;
    }
    return processors == 0 ? 1 : processors > MostDefaultJobs ? MostDefaultJobs : processors;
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
    return InterlockedCompareExchange(&run->cancelRequested, 0, 0) != 0;
}

FileStatus StatusOf(const FileState &file)
{
    return static_cast<FileStatus>(InterlockedCompareExchange(const_cast<volatile LONG *>(&file.status), 0, 0));
}
