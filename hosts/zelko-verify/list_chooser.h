// The system's Open dialog for a check list: Browse in the list window,
// and a folder that holds several lists, which it offers from.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_CHOOSER_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_CHOOSER_H

#include <windows.h>

#include <string>

// folder: where it opens; empty for where it last was. False when the
// person cancelled.
bool ChooseListFile(HWND owner, const std::wstring &folder, std::wstring *path);

#endif
