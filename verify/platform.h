// What the run of CheckMD5 asks of the system: plain procedures, with one
// implementation per system (windows/platform_windows.cpp, platform_posix.cpp), picked
// by the build. Tests link the run against a fake of their own.
#ifndef ZELKO_VERIFY_PLATFORM_H
#define ZELKO_VERIFY_PLATFORM_H

#include <stdint.h>

#include "release_on_unwind.h"

// A file handle or descriptor; both systems use -1 for "none".
typedef intptr_t PlatformFile;
constexpr PlatformFile InvalidFile = -1;

// The caller's path in the form that the system's open takes. Both fields
// belong to the platform; the run only passes the record along.
struct SystemPath {
    void *text;      // the copy of the caller's text that the open is built from
    void *converted; // the system's own form of it, where it needs one
};

// Forms the path; false (with nothing held) when it cannot be formed: no
// memory, or a path too long for the system's form.
bool PrepareSystemPath(const char *fileName, SystemPath *path);
void ReleaseSystemPath(SystemPath *path);

// Opens an existing regular file for reading only, shared with other readers
// only, and measures its size: *size is -1 when it cannot be measured.
// InvalidFile when the file cannot be opened.
PlatformFile OpenForReading(const SystemPath *path, int64_t *size);
void CloseFile(PlatformFile file);

// Puts the position back at the start of the file, where the measurement of
// its size may have moved it, for the first read.
void RewindFile(PlatformFile file);

// Reads up to requested bytes at the current position; answers how many
// arrived, 0 when the read fails.
uint32_t ReadFromFile(PlatformFile file, void *buffer, uint32_t requested);

// After the measured bytes: true when the file ends there. False when it goes
// on (it grew during the run, or the system reported a size short of its
// content) or when that cannot be told.
bool FileHasEnded(PlatformFile file);

// The most bytes that one read of a chunk asks for. A chunk larger than this
// is read in pieces of this size, each into the start of the read buffer and
// hashed before the next is read; the buffer then holds one piece.
uint32_t ReadPieceSize();

// The read buffer, readable and writable; null on failure.
void *AllocateReadBuffer(uint32_t size);
void ReleaseReadBuffer(void *buffer, uint32_t size);

#endif
