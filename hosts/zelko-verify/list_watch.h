// The folders of a list's absent files watched while the list window shows
// the list, on a thread of the watch's own: it wakes when a name in them
// changes, looks at each absent file (list_arrival.h), and verifies one
// that has turned up and stopped changing through the kit, as the run
// does. It posts nothing per file or per progress call: it publishes in the
// file's record and posts WM_LIST_ARRIVALS when a stage changes, never
// while one such message waits; at its end it posts WM_LIST_WATCH_ENDED
// (window_messages.h, lParam the watch).
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_WATCH_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_WATCH_H

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "list_arrival.h"
#include "list_file.h"
#include "list_run.h"

struct WatchedFile {
    size_t file = 0; // in the run's files
    ListedFile listed;

    // Published by the watch's thread: stage and perMille at any time;
    // state, reason and size under the watch's lock, when stage is Ended.
    volatile LONG stage = static_cast<LONG>(ArrivalStage::Absent);
    volatile LONG perMille = -1;
    FileState state = FileState::Missing;
    std::wstring reason;
    int64_t size = -1;

    Arrival arrival; // the watch's thread's own
};

struct ListWatch {
    // Set before the watch starts, then only read.
    HWND window = nullptr;
    ZelkoCheckMD5Function checkMD5 = nullptr;
    std::vector<WatchedFile> files;

    CRITICAL_SECTION lock;
    volatile LONG posted = 0; // a WM_LIST_ARRIVALS waits to be handled
    HANDLE stop = nullptr;    // set: the thread leaves, a running check stops
    HANDLE thread = nullptr;

    ListWatch();
    ~ListWatch();
    ListWatch(const ListWatch &) = delete;
    ListWatch &operator=(const ListWatch &) = delete;
};

// The folders that the watch of these files waits on, each with its
// subfolders: the nearest folder that exists above each file, each once,
// and none below another.
std::vector<std::wstring> WatchedFolders(const std::vector<WatchedFile> &files);

// Starts the watch's thread; false when it could not be made.
bool StartListWatch(ListWatch *watch);

// The thread leaves at once, or at the next progress call of a check.
void StopListWatch(ListWatch *watch);

#endif
