// A file opened as the library opens it (others may read it, never write
// it; a regular file on disk only), held by the host from before its
// CheckMD5 call until the verdict, so that what is read afterwards is the
// file the library was given, whatever became of its name meanwhile.
#ifndef ZELKO_HOSTS_KIT_HELD_FILE_H
#define ZELKO_HOSTS_KIT_HELD_FILE_H

#include <stdint.h>

#include <string>

#include "md5/md5.h"

struct HeldFile {
    intptr_t handle;
    intptr_t holder; // POSIX: the thread in whose descriptor table it is
};

enum class HeldOpen { Opened, Missing, Refused, NoDescriptor };

// Opens the file that CheckMD5 opens under `libraryName`; Missing or
// Refused with the reason when it cannot be opened, NoDescriptor (with the
// reason) when the process is at its limit of open files.
HeldOpen OpenHeldFile(const std::string &libraryName, HeldFile *file, std::string *reason);

// The file's size, or -1 when the system does not tell it.
int64_t HeldFileSize(const HeldFile &file);

enum class HeldRead { Complete, Failed, Stopped };

// Reads the file to its end into `context`. After each read it asks
// stopRequested(stopObject, bytes read so far) whether to stop; Failed with
// the reason when a read fails.
HeldRead ReadHeldFile(const HeldFile &file, MD5_CTX *context, bool (*stopRequested)(const void *, int64_t),
                      const void *stopObject, std::string *reason);

// Whether holding the file left the process no descriptor to open another
// file with (POSIX: at its limit of open files).
bool HeldFileTookTheLastDescriptor(const HeldFile &file);

// Whether the process has few descriptors left to open files with (POSIX:
// within a few of its limit of open files).
bool DescriptorsNearTheirLimit();

void CloseHeldFile(const HeldFile &file);

#endif
