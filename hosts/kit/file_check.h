// What became of a file that a host checks through CheckMD5: the one rule
// both hosts follow.
//
// The host opens the file under the library's rules before the call and
// holds it. A true answer is the only match. A false answer that no stop
// caused, after the library's progress reached the end of a file that is
// not empty, with as many bytes read during the call as the file holds
// (the system's own count), while the held file kept its identity, size
// and change time and its name went on designating it, did not match. After any other
// false answer the held file is read to its end and its digest computed:
// a digest other than the expected one did not match; a failed read could
// not be read, with the system's reason; the expected digest itself means
// the library could not read what the host could, so the file could not be
// read in full or changed while it was verified. A file that could be
// opened before the call is never missing, whatever became of its name.
// A process at its limit of open files is no reason for a FAILED: the
// library is asked again without the held file, or once another check has
// let its files go; only a check alone in the process that finds no
// descriptor reports "Too many open files".
#ifndef ZELKO_HOSTS_KIT_FILE_CHECK_H
#define ZELKO_HOSTS_KIT_FILE_CHECK_H

#include <stdint.h>

#include <string>

#include <zelko/zelko.h>

#include "held_file.h"

enum class FileState { Matches, DoesNotMatch, Unreadable, Missing, Stopped };

struct FileVerdict {
    FileState state = FileState::Unreadable;
    std::string reason; // why the file could not be opened or read
    // DoesNotMatch after the host's own read: the file's own, 32 lower-case
    // hex digits; empty when the first read alone decided. A host that
    // shows it computes it afterwards.
    std::string digest;
};

struct FileCheck {
    ZelkoCheckMD5Function checkMD5 = nullptr;
    std::string libraryName; // the name CheckMD5 opens (on Windows in the active code page)
    std::string expected;    // the expected digest as CheckMD5 takes it
    // The library's progress calls reach method (when not null) with object.
    ZelkoProgressMethod method = nullptr;
    void *object = nullptr;
    // When not null, asked at every progress call and between the host's
    // own reads: true stops the check.
    bool (*stopRequested)(void *stopObject) = nullptr;
    void *stopObject = nullptr;
    // When not null, set to the file's size (-1 when unknown) before the
    // first progress call.
    int64_t *size = nullptr;
    // When not null, told after each block of the host's own read that
    // follows a false answer the first read could not decide how far it has come, in thousandths of the
    // size (0 when the size is unknown), so that a host can show it.
    void (*readProgress)(void *object, int32_t perMille) = nullptr;
};

// Opens, checks and lets go of the file. Safe to call on several threads
// at once, each on a file of its own.
FileVerdict CheckFile(const FileCheck &check);

// The reason given when the library could not read what the host read to
// the expected digest.
extern const char ReadInFullOrChangedReason[];

#endif
