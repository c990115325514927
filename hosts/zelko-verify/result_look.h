// How a file's result is shown, by the kit's FileState: its word in the
// title and the result line, its mark, its tone and its name in the state
// log. The dialog shows a missing file as one that could not be read.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_RESULT_LOOK_H
#define ZELKO_HOSTS_ZELKO_VERIFY_RESULT_LOOK_H

#include "file_check.h"

enum class Mark { None, Tick, Cross, Exclamation };

// The colours of results, named for what they say; result_line.cpp gives
// each its colour on the screen.
enum class Tone { Verified, Mismatch, Unreadable, Grey, Plain };

struct ResultLook {
    const wchar_t *word;
    Mark mark;
    Tone tone;
    const char *logName;
};

const ResultLook &ResultLookOf(FileState state);

#endif
