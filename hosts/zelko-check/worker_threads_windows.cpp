// What a thread other than the first sets up for itself: nothing on Windows.
#include "host_platform.h"

void KeepInterruptFromThisThread()
{
    // The console's handler runs on a thread of its own.
}

void KeepFilesToThisThread()
{
    // A process has one handle table.
}
