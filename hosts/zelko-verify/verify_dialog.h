// The ZELKO Verify window: a file, its expected digest, Verify, a progress
// bar and Cancel, and the result.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_VERIFY_DIALOG_H
#define ZELKO_HOSTS_ZELKO_VERIFY_VERIFY_DIALOG_H

#include <windows.h>

#include <string>

#include "verify_run.h"

// file may be empty. With startIfListed (Explorer's verb), the file is
// verified at once when the lists beside it give its digest, or once the
// person has picked one where they disagree. Returns when the window is
// closed, after every run it started has finished.
void ShowVerifyDialog(HINSTANCE instance, ZelkoCheckMD5Function checkMD5, const std::wstring &file,
                      bool startIfListed);

#endif
