// The files of one check list verified on several worker threads at once,
// as zelko-check -j does, and how the window follows them.
//
// The workers post nothing per file or per progress call: each stores its
// file's progress and status in the file's record, and the window reads the
// records every ProgressInterval on a timer. WM_TIMER is made only when no
// other message waits, so a Cancel click is never queued behind progress,
// however many files end or however often the library reports. Only the
// end of loading and the end of the run are posted.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_RUN_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_RUN_H

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "file_check.h"
#include "list_file.h"
#include "list_rows.h"
#include "verify_run.h"

// Posts WM_LIST_LOADED and WM_LIST_FINISHED (window_messages.h).

struct FileRecord {
    ListedFile listed;
    int64_t size = -1; // -1 when the file was not found
    bool isFolder = false;
    // Not in the folder when the list was read: the run counts it "Not in
    // this folder" without a look, and the window watches for it
    // (list_watch.h), so that a file still being written is never judged.
    bool absentAtLoad = false;
    // Written by the worker that verifies the file: reason and state first,
    // then stage, which publishes them. Once the window has seen it ended,
    // the window alone writes size, reason and state of a file that was
    // absent at load, as the file arrives and goes.
    std::wstring reason; // why the file could not be read
    FileState state = FileState::Unreadable;
    volatile LONG stage = static_cast<LONG>(RowStage::Waiting);
    volatile LONG perMille = -1; // the latest progress call; -1 before the first
};

struct ListRun {
    // Set by the window before the run starts, then only read.
    HWND window = nullptr;
    ZelkoCheckMD5Function checkMD5 = nullptr;
    std::wstring listPath;
    unsigned jobs = 1;
    ULONGLONG startTick = 0;

    // Written by the run's thread before it posts WM_LIST_LOADED, then only
    // read; but totalBytes, which the window changes by the size of a file
    // that arrives or goes.
    bool listRead = false;
    DWORD listError = 0; // why not
    std::vector<FileRecord> files;
    uint64_t improperLines = 0;
    int64_t totalBytes = 0;

    volatile LONG cancelRequested = 0;
    volatile LONG nextFile = 0; // the next file that no worker has taken
    HANDLE thread = nullptr;
};

// The kit's verdict on one listed file, a folder's reason in a person's
// words; progress calls store their thousandths in *perMille.
struct ListedCheck {
    ZelkoCheckMD5Function checkMD5 = nullptr;
    const ListedFile *listed = nullptr;
    bool isFolder = false;
    volatile LONG *perMille = nullptr;
    bool (*stopRequested)(void *stopObject) = nullptr;
    void *stopObject = nullptr;
};

struct ListedVerdict {
    FileState state;
    std::wstring reason; // why the file could not be read
};

ListedVerdict VerifyListed(const ListedCheck &listedCheck);

// Starts the run's thread, which reads the list, then verifies its files
// on run->jobs workers; false when no thread could be made.
bool StartListRun(ListRun *run);

// Every running call answers false at its next progress call, and no
// worker takes another file.
void CancelListRun(ListRun *run);
bool ListRunCancelled(ListRun *run);

// Where the file is in the run, as its worker last published it.
RowState RowOf(const FileRecord &file);

#endif
