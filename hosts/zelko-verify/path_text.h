// The file's path as the window shows it and as CheckMD5 needs it.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_PATH_TEXT_H
#define ZELKO_HOSTS_ZELKO_VERIFY_PATH_TEXT_H

#include <windows.h>

#include <string>

// The last part of a path, after its last backslash or slash.
std::wstring FileName(const std::wstring &path);

// The path as typed, pasted or handed over, without the blanks and the
// quotes around it (Explorer's "Copy as path" adds quotes).
std::wstring UnquotedPath(const std::wstring &text);

// The full path that CheckMD5 needs (it resolves no relative path); false
// when the system cannot make one.
bool FullPath(const std::wstring &path, std::wstring *full);

#endif
