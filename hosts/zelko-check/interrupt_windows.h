// What the list input needs of the Ctrl-C handler on Windows.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_INTERRUPT_WINDOWS_H
#define ZELKO_HOSTS_ZELKO_CHECK_INTERRUPT_WINDOWS_H

// Around a read of a list on the thread that called CatchInterrupt: a read
// of a pipe waits for its writer, and Ctrl-C cancels it.
void BeginCancellableRead();
void EndCancellableRead();

#endif
