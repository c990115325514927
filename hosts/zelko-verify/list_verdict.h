// The words the list window shows for a run: the running counts, and the
// verdict that a person reads at a glance ("All 12 files are OK", "2 of 12
// files do not match", "The file present is OK; 5 listed files are not in
// this folder").
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_VERDICT_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_VERDICT_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "file_check.h"

struct ListCounts {
    size_t files = 0;
    size_t ok = 0, doNotMatch = 0, couldNotBeRead = 0, missing = 0, cancelled = 0;
};

// A file's ended result counted.
void CountEnded(ListCounts *counts, FileState state);
// A file's ended result changed from `was` to `now` (a file that arrived,
// or went again, after the run had counted it).
void RecountEnded(ListCounts *counts, FileState was, FileState now);

struct ListVerdict {
    std::wstring text;
    FileState look; // the mark and tone: those of this single-file result
};

// The verdict of a finished or cancelled run.
ListVerdict VerdictOf(const ListCounts &counts);

// "OK: 140    Do not match: 2    Could not be read: 1    Not in this folder: 3"
std::wstring CountsText(const ListCounts &counts);

// "2 lines of the list are improperly formatted"; empty for none.
std::wstring ImproperLinesText(uint64_t improperLines);

#endif
