// The list window: every file of a check list verified at once, a row for
// each, a bar and counts for the whole list, and a verdict.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_WINDOW_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_WINDOW_H

#include <windows.h>

#include <string>

#include "verify_run.h"

// Opens the list and starts at once. Returns when the window is closed; a
// run that does not stop when it closes ends the program (closing.h).
void ShowListWindow(HINSTANCE instance, ZelkoCheckMD5Function checkMD5, const std::wstring &listPath);

#endif
