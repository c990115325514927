#include "path_text.h"

std::wstring FileName(const std::wstring &path)
{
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

// CheckMD5 takes the name in the active code page: UTF-8 through the
// manifest on Windows 10 1903 and later, a legacy code page before. A name
// that the code page cannot spell is refused here, not guessed at.
bool ToActiveCodePage(const std::wstring &path, std::string *ansi)
{
    // UTF-8 takes no default character; it refuses unpaired surrogates.
    const bool utf8 = GetACP() == CP_UTF8;
    const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    const int length = WideCharToMultiByte(codePage, flags, path.c_str(), -1, nullptr, 0, nullptr,
                                           utf8 ? nullptr : &defaulted);
    if (length <= 0 || defaulted)
        return false;
    ansi->assign(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, path.c_str(), -1, &(*ansi)[0], length, nullptr, nullptr);
    ansi->resize(static_cast<size_t>(length) - 1);
    return true;
}

bool FullPath(const std::wstring &path, std::wstring *full)
{
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return false;
    full->assign(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, &(*full)[0], nullptr);
    if (length == 0 || length >= needed)
        return false;
    full->resize(length);
    return true;
}
