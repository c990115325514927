// The look-up of the expected digest in the check lists beside a file, on a
// thread of its own: a list on a slow share, or a folder of thousands of
// files, must not stall the window.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_LOOK_UP_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_LOOK_UP_H

#include <windows.h>

#include <string>
#include <vector>

#include "digest_source.h"

// Posts WM_LOOK_UP_DONE (window_messages.h) when the look-up has ended.

struct LookUp {
    // Set by the window before the thread starts.
    HWND window = nullptr;
    std::wstring file;       // full path
    bool verifyAfter = false; // Verify was pressed: it goes on once the digest is known

    // The thread's until it posts WM_LOOK_UP_DONE, then the window's.
    std::vector<ListedDigest> found;

    HANDLE thread = nullptr;

    // The window's own.
    bool startIfListed = false; // the program was asked to start: it goes on if a list gives the digest
};

// Starts the thread; false when none could be made (thread stays null).
bool StartLookUp(LookUp *lookUp);

#endif
