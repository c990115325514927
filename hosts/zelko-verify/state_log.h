// A log of what the window shows, one line per change, written only when the
// environment variable ZELKO_VERIFY_LOG names a file. Tests that drive the
// window read it to find its controls and to know its state without
// guessing from timing:
//   error TEXT                            a message box that stops the program
//   control NAME LEFT TOP WIDTH HEIGHT    screen pixels, once shown; "window"
//                                         again after each resize
//   file-shows FIRST LENGTH               the file box's first visible
//                                         character, and its text's length
//   looking-up PATH | looked-up           a look-up of the lists beside PATH
//                                         started, and the latest one ended
//   expected DIGEST [LIST]                the expected digest and its list
//   state running | state idle
//   progress PERMILLE MILLISECONDS        each update of the bar, and when
//                                         since the run started
//   ready                                 the controls above are logged
//   rereading PERMILLE                    after a false answer, the kit's own
//                                         read of the file
//   result verified|does-not-match|could-not-be-read|cancelled
//   actual DIGEST                         after a mismatch, the file's digest
//   detail TEXT                           the words under the result line
//                                         (a refusal's alone), on one line
//   own-digest PERMILLE | stopped | unreadable
//                                         after a mismatch shown at once, the
//                                         read for the file's own MD5
//   pasted N characters                   a paste of several lines, read whole
//   cleared                               an edit took away what was shown
//   finished PERMILLE                     a worker has returned from CheckMD5;
//                                         PERMILLE is its last progress call
//   hidden                                closing: the window is gone
//   closed                                every worker has finished
//   abandoned                             a worker did not leave in time: the
//                                         program ends without it
// and from the list window:
//   list FILES IMPROPER LISTPATH          the list is read: its files and its
//                                         improperly formatted lines
//   list-error REASON                     the list could not be read
//   row STATUS NAME[<tab>REASON]          a file's result: ok, does-not-match,
//                                         could-not-be-read (with the reason),
//                                         missing or cancelled
//   totals files N ok N mismatch N unreadable N missing N cancelled N improper N
//   progress-line TEXT                    the words under the bar
//   verdict TEXT                          the words the window shows
//   shows-row N                           the first row in view, at a run's end
//   watching N                            the list's N absent files are watched
//   arrival absent|settling|held|verifying|ended NAME
//                                         an absent file's stage as the watch
//                                         publishes it
//   rows N                                the rows shown after an arrival or a
//                                         departure; totals, progress-line and
//                                         verdict follow once the run has ended
//   copied NAME: RESULT                   a row copied to the clipboard
//   finished                              the run's workers have all returned
//   refused                               no window for the path (a message says why)
//   choosing FOLDER                       a folder of several lists: the person picks one
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_STATE_LOG_H
#define ZELKO_HOSTS_ZELKO_VERIFY_STATE_LOG_H

#include <windows.h>

#include <string>

void OpenStateLog();
void CloseStateLog();
void LogState(const std::string &line);
void LogControl(const char *name, HWND control);

#endif
