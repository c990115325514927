// The result line of the window: a mark and a word in the result's tone.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_RESULT_LINE_H
#define ZELKO_HOSTS_ZELKO_VERIFY_RESULT_LINE_H

#include <windows.h>

#include "result_look.h"

// Each tone's colour, chosen to read on the light dialog face and in the
// list's rows.
COLORREF ToneColour(Tone tone);

// Draws the owner-drawn result control; with no result, the bare face. The
// word is in dialogFont made bold and larger, so that it follows the DPI.
void DrawResultLine(const DRAWITEMSTRUCT *item, HFONT dialogFont, const FileState *result);

// The same line with other words in the result's mark and tone: the list
// window's verdict.
void DrawMarkedLine(const DRAWITEMSTRUCT *item, HFONT dialogFont, FileState state, const wchar_t *words);

#endif
