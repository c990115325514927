// Closing a window during a run. The window goes at once; its workers are
// asked to stop and leave CheckMD5 at their next progress call. One that has
// not left within CloseWait is inside a read that may never return (a
// vanished server) and cannot be waited for: the program ends without it.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_CLOSING_H
#define ZELKO_HOSTS_ZELKO_VERIFY_CLOSING_H

#include <windows.h>

#include <vector>

constexpr DWORD CloseWait = 1000; // milliseconds

// Waits for every thread until CloseWait has passed, and returns once all
// have ended; otherwise writes "abandoned" to the log and ends the program.
void AwaitOrAbandon(const std::vector<HANDLE> &threads);

#endif
