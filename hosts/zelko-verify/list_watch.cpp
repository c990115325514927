#include "list_watch.h"

#include <algorithm>

#include "library_name_windows.h"
#include "window_messages.h"

namespace {

// A burst of changes (a download written out, a folder unpacked) is one
// look; with a folder that could not be watched, a look as often as this.
constexpr DWORD CoalesceTime = 100;  // milliseconds
constexpr DWORD PollInterval = 2000; // milliseconds

// The folder that holds a path: "C:\a" for "C:\a\b", "C:\" for "C:\a";
// none for a root.
std::wstring ParentOf(const std::wstring &path)
{
    const size_t end = path.find_last_of(L'\\');
    if (end == std::wstring::npos || end + 1 == path.size())
        return std::wstring();
    return path.substr(0, end == 2 && path[1] == L':' ? end + 1 : end);
}

bool IsFolder(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(LiteralName(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether `inner` is `outer` or a folder below it, in any case.
bool IsWithin(const std::wstring &inner, const std::wstring &outer)
{
    if (inner.size() < outer.size() ||
        CompareStringOrdinal(inner.c_str(), static_cast<int>(outer.size()), outer.c_str(),
                             static_cast<int>(outer.size()), TRUE) != CSTR_EQUAL)
        return false;
    return inner.size() == outer.size() || outer.back() == L'\\' || inner[outer.size()] == L'\\';
}

Sighting Look(const std::wstring &path)
{
    Sighting sighting;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(LiteralName(path).c_str(), GetFileExInfoStandard, &data))
        return sighting;
    sighting.present = true;
    sighting.size = static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    sighting.writeTime = static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
                         data.ftLastWriteTime.dwLowDateTime;
    return sighting;
}

// Whether another program holds the file open for writing, as a download
// in progress does: it cannot be opened without sharing write access.
bool HeldForWriting(const std::wstring &path)
{
    const HANDLE file = CreateFileW(LiteralName(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool Stopped(void *object)
{
    return WaitForSingleObject(static_cast<ListWatch *>(object)->stop, 0) == WAIT_OBJECT_0;
}

void Post(ListWatch *watch)
{
    if (InterlockedExchange(&watch->posted, 1) == 0)
        PostMessageW(watch->window, WM_LIST_ARRIVALS, 0, reinterpret_cast<LPARAM>(watch));
}

void Publish(ListWatch *watch, WatchedFile *file, ArrivalStage stage)
{
    file->arrival.stage = stage;
    InterlockedExchange(&file->stage, static_cast<LONG>(stage));
    Post(watch);
}

void PublishVerdict(ListWatch *watch, WatchedFile *file, const ListedVerdict &verdict)
{
    EnterCriticalSection(&watch->lock);
    file->state = verdict.state;
    file->reason = verdict.reason;
    file->size = verdict.state == FileState::Missing ? -1 : file->arrival.seen.size; // gone since the look
    LeaveCriticalSection(&watch->lock);
    Publish(watch, file, ArrivalStage::Ended);
}

void Verify(ListWatch *watch, WatchedFile *file)
{
    if (HeldForWriting(file->listed.path)) {
        if (file->arrival.stage != ArrivalStage::Held)
            Publish(watch, file, ArrivalStage::Held);
        return;
    }
    InterlockedExchange(&file->perMille, -1);
    Publish(watch, file, ArrivalStage::Verifying);
    ListedCheck check;
    check.checkMD5 = watch->checkMD5;
    check.listed = &file->listed;
    check.perMille = &file->perMille;
    check.stopRequested = Stopped;
    check.stopObject = watch;
    const ListedVerdict verdict = VerifyListed(check);
    if (verdict.state != FileState::Stopped)
        PublishVerdict(watch, file, verdict);
}

bool IsSettling(const WatchedFile &file)
{
    return file.arrival.stage == ArrivalStage::Settling || file.arrival.stage == ArrivalStage::Held;
}

// One look at every file, or at those that settle alone; true while one
// of them settles.
bool LookAtFiles(ListWatch *watch, bool everyFile)
{
    bool settling = false;
    for (WatchedFile &file : watch->files) {
        if (Stopped(watch))
            return false;
        if (!everyFile && !IsSettling(file))
            continue;
        switch (NextArrivalStep(&file.arrival, Look(file.listed.path), GetTickCount64())) {
        case ArrivalStep::None: break;
        case ArrivalStep::Arriving: Publish(watch, &file, ArrivalStage::Settling); break;
        case ArrivalStep::Vanished: Publish(watch, &file, ArrivalStage::Absent); break;
        case ArrivalStep::Verify: Verify(watch, &file); break;
        }
        settling |= IsSettling(file);
    }
    return settling;
}

DWORD WINAPI Watch(void *parameter)
{
    ListWatch *watch = static_cast<ListWatch *>(parameter);
    std::vector<HANDLE> waits = {watch->stop};
    bool polled = false;
    for (const std::wstring &folder : WatchedFolders(watch->files)) {
        const HANDLE change = waits.size() < MAXIMUM_WAIT_OBJECTS
                                  ? FindFirstChangeNotificationW(LiteralName(folder).c_str(), TRUE,
                                                                 FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME)
                                  : INVALID_HANDLE_VALUE;
        if (change == INVALID_HANDLE_VALUE)
            polled = true;
        else
            waits.push_back(change);
    }
    // The first look at once: a file may have turned up since the list was read.
    DWORD wait = 0;
    bool settling = false;
    for (;;) {
        const DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, wait);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED)
            break;
        if (woken > WAIT_OBJECT_0 && woken < WAIT_OBJECT_0 + waits.size()) {
            FindNextChangeNotification(waits[woken - WAIT_OBJECT_0]);
            if (WaitForSingleObject(watch->stop, CoalesceTime) == WAIT_OBJECT_0)
                break;
        }
        // The settling files' own interval looks at them alone; a change of
        // names, the first look and a poll at every file.
        settling = LookAtFiles(watch, woken != WAIT_TIMEOUT || !settling);
        wait = settling ? static_cast<DWORD>(SettleInterval) : polled ? PollInterval : INFINITE;
    }
    for (size_t i = 1; i < waits.size(); i++)
        FindCloseChangeNotification(waits[i]);
    PostMessageW(watch->window, WM_LIST_WATCH_ENDED, 0, reinterpret_cast<LPARAM>(watch));
    return 0;
}

} // namespace

std::vector<std::wstring> WatchedFolders(const std::vector<WatchedFile> &files)
{
    std::vector<std::wstring> folders;
    std::wstring lastParent;
    for (const WatchedFile &file : files) {
        const std::wstring parent = ParentOf(file.listed.path);
        if (parent == lastParent)
            continue; // a list names the files of one folder together
        lastParent = parent;
        std::wstring folder = parent;
        while (!folder.empty() && !IsFolder(folder))
            folder = ParentOf(folder);
        if (folder.empty())
            continue;
        bool covered = false;
        for (const std::wstring &other : folders)
            covered |= IsWithin(folder, other);
        if (covered)
            continue;
        folders.erase(std::remove_if(folders.begin(), folders.end(),
                                     [&](const std::wstring &other) { return IsWithin(other, folder); }),
                      folders.end());
        folders.push_back(folder);
    }
    return folders;
}

ListWatch::ListWatch()
{
    InitializeCriticalSection(&lock);
    stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

ListWatch::~ListWatch()
{
    if (thread != nullptr)
        CloseHandle(thread);
    if (stop != nullptr)
        CloseHandle(stop);
    DeleteCriticalSection(&lock);
}

bool StartListWatch(ListWatch *watch)
{
    if (watch->stop == nullptr)
        return false;
    watch->thread = CreateThread(nullptr, 0, Watch, watch, 0, nullptr);
    return watch->thread != nullptr;
}

void StopListWatch(ListWatch *watch)
{
    SetEvent(watch->stop);
}
