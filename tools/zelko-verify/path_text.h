// The file's path as the window shows it and as CheckMD5 takes it.
#ifndef ZELKO_VERIFY_PATH_TEXT_H
#define ZELKO_VERIFY_PATH_TEXT_H

#include <windows.h>

#include <string>

// The last part of a path, after its last backslash or slash.
std::wstring FileName(const std::wstring &path);

// The full path that CheckMD5 needs (it resolves no relative path); false
// when the system cannot make one.
bool FullPath(const std::wstring &path, std::wstring *full);

// The name under which CheckMD5 opens a full path. The library puts the
// \\?\ prefix in front of a name and the system takes the rest literally,
// so a network path \\server\share\... goes behind it as
// UNC\server\share\..., and a path already in the \\?\ or \\.\ form goes
// without that prefix.
std::wstring LibraryName(const std::wstring &fullPath);

// The path in the active code page, in which CheckMD5 takes it; false when
// that code page cannot spell it.
bool ToActiveCodePage(const std::wstring &path, std::string *ansi);

#endif
