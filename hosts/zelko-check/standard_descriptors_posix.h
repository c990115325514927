// Standard input, output and error as the program found them at its start.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_STANDARD_DESCRIPTORS_POSIX_H
#define ZELKO_HOSTS_ZELKO_CHECK_STANDARD_DESCRIPTORS_POSIX_H

// Descriptors 0 to 2 that are closed are each held by /dev/null instead, so
// that no file the tool or the library opens takes its number; called first.
void OccupyClosedStandardDescriptors();
// Whether descriptor fd (0 to 2) was closed at the start: the tool answers
// for it as for a closed one.
bool ClosedAtStart(int fd);

#endif
