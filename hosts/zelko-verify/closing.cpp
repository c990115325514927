/*
 * Waits for worker threads against one deadline shared by all, and ends the whole process if one
 * outlasts it.
 */
#include "closing.h"

#include "state_log.h"

void AwaitOrAbandon(const std::vector<HANDLE> &threads)
{
    const ULONGLONG deadline = GetTickCount64() + CloseWait;
    bool ended = true;
    for (HANDLE thread : threads) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = static_cast<DWORD>(now < deadline ? deadline - now : 0);
        // The wait stands before the &&, so it runs for each thread even after one has timed out.
        ended = WaitForSingleObject(thread, left) == WAIT_OBJECT_0 && ended;
    }
    if (ended)
        return;
    LogState("abandoned");
    CloseStateLog();
    ExitProcess(0);
}
