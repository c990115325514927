// One listed file judged by the host kit's rule and reported in md5sum's
// words: OK, FAILED (read to its end, and its digest differs), FAILED open
// or read (with the reason), or interrupted (Ctrl-C).
#ifndef ZELKO_HOSTS_ZELKO_CHECK_JUDGED_FILE_H
#define ZELKO_HOSTS_ZELKO_CHECK_JUDGED_FILE_H

#include <string>

#include <zelko/zelko.h>

#include "file_check.h"

struct Verifier {
    ZelkoCheckMD5Function checkMD5;
    bool drawProgress;
    bool quiet;
    bool status;
    bool ignoreMissing; // a missing file stays Missing, and nothing is printed
};

// What became of the file that `name` designates now ("-": standard
// input) against `digest`; a missing file is Unreadable unless the
// verifier ignores missing files. The library's progress calls reach `method` with `object` (none when method is null) until
// Ctrl-C stops the run. Safe to call on several threads at once, each on a
// file of its own.
FileVerdict JudgeFile(const Verifier &verifier, const std::string &name, const std::string &digest,
                      ZelkoProgressMethod method, void *object);

// Prints the verdict's lines as md5sum does.
void ReportVerdict(const Verifier &verifier, const std::string &name, const FileVerdict &verdict);

// Judges the one file with a progress bar, and reports.
FileState CheckNamedFile(const Verifier &verifier, const std::string &name, const std::string &digest);

#endif
