// The result line of the window: a mark and a word in the outcome's colour.
#ifndef ZELKO_VERIFY_RESULT_LINE_H
#define ZELKO_VERIFY_RESULT_LINE_H

#include <windows.h>

#include "verify_run.h"

enum class Mark { None, Tick, Cross, Exclamation };

// How each outcome is shown: its word in the title and the result line, its
// mark and colour (chosen to read on the light dialog face; none for
// Cancelled, which is grey), and its name in the state log.
struct OutcomeLook {
    const wchar_t *word;
    Mark mark;
    COLORREF colour;
    const char *logName;
};

const OutcomeLook &LookOf(Outcome outcome);

// Draws the owner-drawn result control; with no result, the bare face. The
// word is in dialogFont made bold and larger, so that it follows the DPI.
void DrawResultLine(const DRAWITEMSTRUCT *item, HFONT dialogFont, const Outcome *result);

// The same line with other words in the outcome's mark and colour: the list
// window's verdict.
void DrawMarkedLine(const DRAWITEMSTRUCT *item, HFONT dialogFont, Outcome outcome, const wchar_t *words);

#endif
