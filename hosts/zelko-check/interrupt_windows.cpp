// Ctrl-C: a flag set by the console's handler, and the read of a list it
// cancels.
#include "host_platform.h"
#include "interrupt_windows.h"

#include <windows.h>

namespace {

volatile LONG interrupted = 0;
// The thread that reads the lists, and whether it is inside ReadList: a
// read of a pipe waits for its writer, and only cancelling it ends that.
HANDLE listThread = nullptr;
volatile LONG readingList = 0;

BOOL WINAPI OnConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    InterlockedExchange(&interrupted, 1);
    // The reader looks at the flag after it says it is reading: it either
    // sees it, or is about to wait, or waits. Cancel until it no longer is
    // reading or a wait was cancelled.
    while (listThread != nullptr && InterlockedCompareExchange(&readingList, 0, 0) != 0 &&
           !CancelSynchronousIo(listThread))
        Sleep(1);
    return TRUE;
}

} // namespace

void CatchInterrupt()
{
    // CatchInterrupt is called on the thread that goes on to read the lists.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &listThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool InterruptRequested()
{
    return InterlockedCompareExchange(&interrupted, 0, 0) != 0;
}

void BeginCancellableRead()
{
    InterlockedExchange(&readingList, 1);
}

void EndCancellableRead()
{
    InterlockedExchange(&readingList, 0);
}
