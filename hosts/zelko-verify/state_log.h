// A log of what the window shows, one line per change, written only when the
// environment variable ZELKO_VERIFY_LOG names a file. Tests that drive the
// window read it to find its controls and to know its state without
// guessing from timing:
//   control NAME LEFT TOP WIDTH HEIGHT    screen pixels, once shown
//   expected DIGEST [LIST]                the expected digest and its list
//   state running | state idle
//   progress PERMILLE MILLISECONDS        each update of the bar, and when
//                                         since the run started
//   ready                                 the controls above are logged
//   result verified|does-not-match|could-not-be-read|cancelled
//   finished PERMILLE                     a worker has returned from CheckMD5;
//                                         PERMILLE is its last progress call
//   closed                                every worker has finished
// and from the list window:
//   list FILES IMPROPER LISTPATH          the list is read: its files and its
//                                         improperly formatted lines
//   list-error REASON                     the list could not be read
//   row STATUS NAME[<tab>REASON]          a file's result: ok, does-not-match,
//                                         could-not-be-read (with the reason),
//                                         missing or cancelled
//   totals files N ok N mismatch N unreadable N missing N cancelled N improper N
//   verdict TEXT                          the words the window shows
//   copied NAME: RESULT                   a row copied to the clipboard
//   finished                              the run's workers have all returned
//   closed while a call had not returned  the process ends without them
//   refused                               no window for the path (a message says why)
#ifndef ZELKO_VERIFY_STATE_LOG_H
#define ZELKO_VERIFY_STATE_LOG_H

#include <windows.h>

#include <string>

void OpenStateLog();
void CloseStateLog();
void LogState(const std::string &line);
void LogControl(const char *name, HWND control);

#endif
