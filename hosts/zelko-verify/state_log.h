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
#ifndef ZELKO_VERIFY_STATE_LOG_H
#define ZELKO_VERIFY_STATE_LOG_H

#include <windows.h>

#include <string>

void OpenStateLog();
void CloseStateLog();
void LogState(const std::string &line);
void LogControl(const char *name, HWND control);

#endif
