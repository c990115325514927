// What the console needs of the Ctrl-C handler on POSIX systems.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_INTERRUPT_POSIX_H
#define ZELKO_HOSTS_ZELKO_CHECK_INTERRUPT_POSIX_H

// Around a write of standard output or error that may wait (for a reader
// of a pipe): Ctrl-C, on whichever thread it lands, cuts the write short.
void BeginInterruptibleWrite();
void EndInterruptibleWrite();

#endif
