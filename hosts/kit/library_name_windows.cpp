/*
 * Turns a full path into the part that follows the literal prefix, and puts that prefix back for a
 * host's own open.
 */
#include "library_name_windows.h"

namespace {

const wchar_t LiteralPrefix[] = L"\\\\?\\";
const wchar_t DevicePrefix[] = L"\\\\.\\";
constexpr size_t PrefixLength = 4;

bool StartsWith(const std::wstring &text, const wchar_t *prefix)
{
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

} // namespace

std::wstring LibraryName(const std::wstring &fullPath)
{
    // Tested before the network form, which also begins with two backslashes: \\?\C:\a must give
    // C:\a, not UNC\?\C:\a.
    if (StartsWith(fullPath, LiteralPrefix) || StartsWith(fullPath, DevicePrefix))
        return fullPath.substr(PrefixLength);
    if (StartsWith(fullPath, L"\\\\"))
        return L"UNC\\" + fullPath.substr(2);
    return fullPath;
}

std::wstring LiteralName(const std::wstring &fullPath)
{
    return LiteralPrefix + LibraryName(fullPath);
}
