// How far a run of a list has come: the files read to their end, whatever
// their result, and the bytes read, those of files part-read included. A
// file cancelled part-way keeps the share it had read; one cancelled before
// its start has none, so a cancelled run never reads as done.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_RUN_PROGRESS_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_RUN_PROGRESS_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

struct FileShare {
    int64_t size;     // -1 when the file was not found
    bool ended;       // its result is known, and it was not cancelled
    int32_t perMille; // of a file being read or cancelled part-way; -1 before its first read
};

struct RunShare {
    size_t endedFiles = 0;
    int64_t bytesRead = 0;
    int32_t perMille = 0; // of the list's bytes, or of its files when it has no bytes
};

RunShare RunShareOf(const std::vector<FileShare> &files, int64_t totalBytes);

#endif
