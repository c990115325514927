// One run of CheckMD5 on a worker thread, and how its progress reaches the
// window without flooding the window's message queue.
//
// CheckMD5 runs synchronously on its caller's thread, so the window cannot
// call it: its messages would wait for the whole file. The worker calls it
// instead, and the progress method does no more than store the latest value
// and, when no message is pending and ProgressInterval has passed, post one
// WM_RUN_PROGRESS. Mouse and keyboard input (the Cancel click) is handled
// only after the posted messages ahead of it, so at most one is ever queued.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_VERIFY_RUN_H
#define ZELKO_HOSTS_ZELKO_VERIFY_VERIFY_RUN_H

#include <windows.h>

#include <stdint.h>

#include <string>

#include "file_check.h"

// Posts WM_RUN_PROGRESS, WM_RUN_VERDICT and WM_RUN_DONE (window_messages.h).
//
// A mismatch that the first read alone decided comes without the file's own
// MD5: the worker posts the verdict at once (WM_RUN_VERDICT) and then reads
// the file for its MD5, with progress and Cancel of its own, before
// WM_RUN_DONE.

// A person sees no more than this, and the window keeps up with it.
constexpr ULONGLONG ProgressInterval = 40; // milliseconds

struct Run {
    // Set by the window before the worker starts, then only read.
    HWND window = nullptr;
    ZelkoCheckMD5Function checkMD5 = nullptr;
    std::wstring path;     // full path, as the window shows it
    std::string ansiPath;  // the name CheckMD5 opens, in the active code page
    std::string refusal;   // why the name cannot reach CheckMD5; empty when it can
    std::string expected;  // 32 hexadecimal digits; empty: the file's own MD5 is computed
    ULONGLONG startTick = 0;
    // The host kit's rule; a test stands in for it.
    FileVerdict (*checkFile)(const FileCheck &check) = CheckFile;

    // Shared between the two threads.
    volatile LONG cancelRequested = 0;
    volatile LONG perMille = -1;       // the latest progress; -1 before the first
    volatile LONG rereadPerMille = -1; // the kit's own read after a false answer; -1 before it
    volatile LONG ownPerMille = -1;    // the read for the file's own MD5 after the verdict; -1 before it
    volatile LONG messagePending = 0;  // a WM_RUN_PROGRESS is queued

    // The worker's own until it posts WM_RUN_DONE, then the window's.
    ULONGLONG lastPostTick = 0;
    bool isFolder = false;     // unreadable because the path names a folder
    int64_t size = -1;         // the file's size, when it could be opened
    FileVerdict verdict;       // what became of the file, by the host kit's rule (the window's
                               // from WM_RUN_VERDICT, when that is posted)
    FileVerdict own;           // after WM_RUN_VERDICT: Matches with the file's own digest, Stopped,
                               // or Unreadable or Missing with the reason

    // The window's own.
    bool verdictShown = false; // WM_RUN_VERDICT reached the window while the run was its own

    HANDLE thread = nullptr;
    Run *next = nullptr;       // the window's list of runs not yet finished
};

// Starts the worker; false when no thread could be made.
bool StartRun(Run *run);

// The next progress call answers false.
void RequestCancel(Run *run);
bool CancelRequested(Run *run);

// Called by the window for each WM_RUN_PROGRESS: the latest progress, and
// the next message may be posted. Once Rereading or ComputingOwnDigest, it
// is that read's.
int32_t TakeProgress(Run *run);

// After a false answer, the kit reads the file once more to tell a mismatch
// from a failed read.
bool Rereading(Run *run);

// After WM_RUN_VERDICT, the worker reads the file for its own MD5.
bool ComputingOwnDigest(Run *run);

// What became of the file, in the kit's words; Stopped as soon as Cancel
// is asked for, while the worker may still be running, unless the window
// has shown the verdict already.
FileState StateOfRun(Run *run);

// Why a run could not read the file, as the dialog says it.
std::wstring UnreadableReason(Run *run);

// After WM_RUN_DONE, why the read for the file's own MD5 failed, likewise.
std::wstring OwnDigestFailure(Run *run);

#endif
