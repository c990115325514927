// The program's name, as its windows and message boxes give it, and every
// private message that reaches a window of the program: each number once.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_WINDOW_MESSAGES_H
#define ZELKO_HOSTS_ZELKO_VERIFY_WINDOW_MESSAGES_H

#include <windows.h>

constexpr wchar_t ProgramName[] = L"ZELKO Verify";

// Posted at WM_INITDIALOG, and so handled once the window is on the screen.
constexpr UINT WM_WINDOW_SHOWN = WM_APP + 1;
// From a single file's run (verify_run.h): lParam is the Run.
constexpr UINT WM_RUN_PROGRESS = WM_APP + 2;
constexpr UINT WM_RUN_DONE = WM_APP + 3;
// From a look-up of the lists beside a file (list_look_up.h): lParam is the LookUp.
constexpr UINT WM_LOOK_UP_DONE = WM_APP + 4;
// From a list's run (list_run.h): lParam is the ListRun.
constexpr UINT WM_LIST_LOADED = WM_APP + 5;
constexpr UINT WM_LIST_FINISHED = WM_APP + 6;
// From a single file's run: a mismatch is final, and the worker goes on
// to the file's own MD5 (verify_run.h); lParam is the Run.
constexpr UINT WM_RUN_VERDICT = WM_APP + 7;
// From the watch of a list's absent files (list_watch.h): lParam is the ListWatch.
constexpr UINT WM_LIST_ARRIVALS = WM_APP + 8;
constexpr UINT WM_LIST_WATCH_ENDED = WM_APP + 9;

#endif
