// A check list read for the list window: its files, with names taken
// relative to the list's own folder, and its improperly formatted lines
// counted as md5sum counts them. Every form that zelko-check reads, with or
// without a UTF-8 byte-order mark, with or without carriage returns.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_LIST_FILE_H
#define ZELKO_HOSTS_ZELKO_VERIFY_LIST_FILE_H

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

struct ListedFile {
    std::wstring name;  // as the list gives it
    std::wstring path;  // full; a relative name is taken from the list's folder
    std::string digest; // 32 hexadecimal digits
};

struct CheckListContent {
    std::vector<ListedFile> files;
    uint64_t improperLines = 0;
};

// False, with the system's reason, when the list cannot be read.
bool ReadCheckList(const std::wstring &listPath, CheckListContent *content, DWORD *error);

// All of a file on disk, of at most `largest` bytes; false, with the
// system's reason, when it cannot be read, is no file on disk
// (ERROR_BAD_FILE_TYPE) or is larger (ERROR_FILE_TOO_LARGE).
bool ReadWholeFile(const std::wstring &path, int64_t largest, std::string *content, DWORD *error);

// Text of a list (a listed name, or the whole list) as the windows show
// it: lists written on Linux are UTF-8, others are in the ANSI code page.
std::wstring WideFromListText(const std::string &bytes);

// The names that say "check list": *.md5, *.md5sum, *.md5sums, MD5SUMS and
// md5sums.txt, in any case.
bool NamedLikeList(const std::wstring &path);

// Content that is a check list and nothing else: a file of at most
// 1 MiB whose lines are all entries, comments or blank lines,
// with one entry at least.
bool ParsesAsList(const std::wstring &path);

#endif
