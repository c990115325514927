/*
 * Cuts a path down to its name, strips what surrounds a pasted one, and has Windows make a full
 * one.
 */
#include "path_text.h"

std::wstring FileName(const std::wstring &path)
{
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0: the whole text is the
    // name.
    return path.substr(path.find_last_of(L"\\/") + 1);
}

std::wstring UnquotedPath(const std::wstring &text)
{
    const wchar_t around[] = L" \t\r\n\"";
    const size_t first = text.find_first_not_of(around);
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(around) - first + 1);
}

bool FullPath(const std::wstring &path, std::wstring *full)
{
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return false;
    full->assign(needed, L'\0');
    // The first call counted the terminating null, this one does not, so success means length <
    // needed.
    const DWORD length = GetFullPathNameW(path.c_str(), needed, &(*full)[0], nullptr);
    if (length == 0 || length >= needed)
        return false;
    full->resize(length);
    return true;
}
