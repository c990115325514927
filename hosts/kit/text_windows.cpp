/*
 * Converts text between UTF-16 and the byte encodings a host uses, and turns system error codes
 * into words. Each conversion calls the system twice, first for the length and then to fill a
 * string of that size. SystemReason tries its fixed phrases first, then SystemMessage, and gives
 * the bare number where that has no text.
 */
#include "text_windows.h"

namespace {

bool IsDirectory(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

std::wstring WideFromUtf8(const std::string &text)
{
    if (text.empty())
        return std::wstring();
    // With an explicit size the length counts no terminator, so the string needs no trimming
    // afterwards.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string Utf8FromWide(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], length, nullptr, nullptr);
    return utf8;
}

bool ActiveCodePageName(const std::wstring &name, std::string *text, std::string *reason)
{
    // UTF-8 takes no default character; it refuses unpaired surrogates.
    const UINT codePage = GetACP();
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    // The size -1 makes the length include the terminating NUL: "abc" gives 4, and the resize
    // below brings it back to 3.
    const int length =
        WideCharToMultiByte(codePage, flags, name.c_str(), -1, nullptr, 0, nullptr, utf8 ? nullptr : &defaulted);
    // A legacy code page reports an unmappable character through defaulted, UTF-8 an unpaired
    // surrogate through a length of 0.
    if (length <= 0 || defaulted) {
        *reason = "the name cannot be written in the system's ANSI code page " + std::to_string(codePage);
        return false;
    }
    text->assign(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, name.c_str(), -1, &(*text)[0], length, nullptr, nullptr);
    text->resize(static_cast<size_t>(length) - 1);
    return true;
}

bool NamesNoFile(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return true;
    default:
        return false;
    }
}

std::string SystemReason(DWORD error, const std::wstring &path)
{
    if (NamesNoFile(error))
        return "No such file or directory";
    // Windows also denies access when a folder is opened as a file, so the attributes decide
    // between the two phrases.
    if (error == ERROR_ACCESS_DENIED)
        return !path.empty() && IsDirectory(path) ? "Is a directory" : "Permission denied";
    std::wstring message = SystemMessage(error);
    while (!message.empty() && message.back() == L'.')
        message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : Utf8FromWide(message);
}

std::wstring SystemMessage(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // If the call fails, text is still null and length 0, which gives an empty message. The words
    // are copied before the system's buffer is freed.
    std::wstring message(text != nullptr ? text : L"", length);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}
