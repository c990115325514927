// A file opened as the library opens it (others may read it, never write
// it; a regular file on disk only), held by the host from before its
// CheckMD5 call until the verdict, so that what is read afterwards is the
// file the library was given, whatever became of its name meanwhile.
#ifndef ZELKO_HOSTS_KIT_HELD_FILE_H
#define ZELKO_HOSTS_KIT_HELD_FILE_H

#include <stdint.h>

#include <string>

#include "md5/md5.h"

// What tells the held file and its contents at one moment: its identity
// (device and inode, or volume serial and file index), size and change
// time. Any write, truncation, rename or unlink of the file moves its
// change time.
struct HeldStamp {
    uint64_t volume = 0, index = 0;
    int64_t size = -1;
    int64_t changeTime = 0, changeFraction = 0; // in the system's own units
    bool known = false; // false when the system did not tell it
};

struct HeldFile {
    intptr_t handle;
    intptr_t holder; // POSIX: the thread in whose descriptor table it is
    HeldStamp opened; // as it was when opened, from the status the open took
};

enum class HeldOpen { Opened, Missing, Refused, NoDescriptor };

// Opens the file that CheckMD5 opens under `libraryName`; Missing or
// Refused with the reason when it cannot be opened, NoDescriptor (with the
// reason) when the process is at its limit of open files.
HeldOpen OpenHeldFile(const std::string &libraryName, HeldFile *file, std::string *reason);

// The file's size, or -1 when the system does not tell it.
int64_t HeldFileSize(const HeldFile &file);

inline bool SameHeldStamp(const HeldStamp &a, const HeldStamp &b)
{
    return a.known && b.known && a.volume == b.volume && a.index == b.index && a.size == b.size &&
           a.changeTime == b.changeTime && a.changeFraction == b.changeFraction;
}

HeldStamp StampHeldFile(const HeldFile &file);

// Whether the held file still has the stamp it had before, and its name
// still designates it: then the name designated it, unchanged, throughout.
bool HeldFileUnchangedSince(const HeldFile &file, const std::string &libraryName, const HeldStamp &before);

// The bytes that reads have delivered so far to the calling thread (POSIX)
// or to the process (Windows), as the system counts them; false when it
// does not tell. A read that fails delivers none, whether the system failed
// it or something in between made it fail.
bool BytesDeliveredSoFar(uint64_t *bytes);

enum class HeldRead { Complete, Failed, Stopped };

// Reads the file to its end into `context`. After each read it asks
// stopRequested(stopObject, bytes read so far) whether to stop; Failed with
// the reason when a read fails.
HeldRead ReadHeldFile(const HeldFile &file, MD5_CTX *context, bool (*stopRequested)(const void *, int64_t),
                      const void *stopObject, std::string *reason);

// A digest as 32 lower-case hexadecimal digits.
std::string HexDigits(const MD5Digest &digest);

// Whether holding the file left the process no descriptor to open another
// file with (POSIX: at its limit of open files).
bool HeldFileTookTheLastDescriptor(const HeldFile &file);

// Whether the process has few descriptors left to open files with (POSIX:
// within a few of its limit of open files).
bool DescriptorsNearTheirLimit();

void CloseHeldFile(const HeldFile &file);

#endif
