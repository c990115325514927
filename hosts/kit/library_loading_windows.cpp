/*
 * Builds the library's path from the running program's own folder, loads the library from a UTF-8
 * path and looks up its export by name.
 */
#include "library_loading.h"

#include <windows.h>

#include <vector>

#include "text_windows.h"

std::string DefaultLibraryPath()
{
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length;
    // A result equal to the buffer size means the path was cut off, so the buffer doubles, from
    // 260 to 520 and on, until the whole path fits.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    const std::wstring program(path.data(), length);
    return Utf8FromWide(program.substr(0, program.find_last_of(L'\\') + 1) + L"ZELKO.dll");
}

ZelkoCheckMD5Function LoadCheckMD5(const std::string &libraryPath, std::string *reason)
{
    const std::wstring path = WideFromUtf8(libraryPath);
    const HMODULE library = LoadLibraryW(path.c_str());
    if (library == nullptr) {
        *reason = libraryPath + ": " + SystemReason(GetLastError(), path);
        return nullptr;
    }
    const FARPROC function = GetProcAddress(library, "CheckMD5");
    if (function == nullptr) {
        *reason = libraryPath + " has no CheckMD5";
        return nullptr;
    }
    return reinterpret_cast<ZelkoCheckMD5Function>(reinterpret_cast<void *>(function));
}
