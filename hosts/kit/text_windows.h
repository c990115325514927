// Text between a Windows host and its system: UTF-8 and UTF-16, the active
// code page in which CheckMD5 takes a name, and the reason for an error in
// the words that md5sum users know.
#ifndef ZELKO_HOSTS_KIT_TEXT_WINDOWS_H
#define ZELKO_HOSTS_KIT_TEXT_WINDOWS_H

#include <windows.h>

#include <string>

std::wstring WideFromUtf8(const std::string &text);
std::string Utf8FromWide(const std::wstring &text);

// The name in the active code page, as CheckMD5 takes it: UTF-8 under a
// host's manifest on Windows 10 1903 and later, a legacy code page before.
// False, with the reason, when that code page cannot spell the name: it is
// refused here, never guessed at with a best-fit or default character.
bool ActiveCodePageName(const std::wstring &name, std::string *text, std::string *reason);

// An error that means the name names no file: one that does not exist, or
// one that cannot exist on Windows (such as "a*b"), which md5sum finds
// missing as well.
bool NamesNoFile(DWORD error);

// The reason for `error` in md5sum's words where there are such, otherwise
// the system's own; `path` (may be empty) tells a folder from a file that
// access was denied to.
std::string SystemReason(DWORD error, const std::wstring &path);

// Windows' own words for `error`, as Explorer shows them, without the line
// end; empty where the system has none.
std::wstring SystemMessage(DWORD error);

#endif
