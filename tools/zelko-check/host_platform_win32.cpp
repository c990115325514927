/*
 * Gives the checker its Windows answers about the library's place, the console, Ctrl-C and files.
 * The system calls the console handler on a thread of its own; it sets a flag that
 * InterruptRequested polls, so CatchInterrupt has to come first. Error codes from loading, path
 * making and opening pass through Reason, which turns them into text for the user.
 */
#include "host_platform.h"

#include <windows.h>

namespace {

volatile LONG interrupted = 0;

BOOL WINAPI OnConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    InterlockedExchange(&interrupted, 1);
    // TRUE ends the handling here; otherwise the default handler would end the process before a
    // result is printed.
    return TRUE;
}

// The reason in the words that md5sum users know, where there are such.
std::string Reason(DWORD error, const std::string &path)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED: {
        // Opening a directory with CreateFileA, as ProbeReadable does, fails with access denied,
        // so the attributes tell a directory from a file that is really protected.
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return "Is a directory";
        return "Permission denied";
    }
    case ERROR_SHARING_VIOLATION:
        return "Device or resource busy";
    default: {
        char text[512];
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      text, sizeof text, nullptr);
        // System messages end in a period and a line break, which would split the caller's line.
        while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.'))
            length--;
        return length > 0 ? std::string(text, length) : "error " + std::to_string(error);
    }
    }
}

std::string ProgramFolder()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

} // namespace

std::string DefaultLibraryPath()
{
    return ProgramFolder() + "ZELKO.dll";
}

CheckMD5Function LoadCheckMD5(const std::string &libraryPath, std::string *reason)
{
    const HMODULE library = LoadLibraryA(libraryPath.c_str());
    if (library == nullptr) {
        *reason = libraryPath + ": " + Reason(GetLastError(), libraryPath);
        return nullptr;
    }
    const FARPROC function = GetProcAddress(library, "CheckMD5");
    if (function == nullptr) {
        *reason = libraryPath + " has no CheckMD5";
        return nullptr;
    }
    return reinterpret_cast<CheckMD5Function>(reinterpret_cast<void *>(function));
}

bool StandardErrorIsTerminal()
{
    DWORD mode;
    // GetConsoleMode fails for a handle redirected to a file or pipe, and that failure is the
    // answer.
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int TerminalColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    // Both window edges are inclusive: columns 0 to 119 make 119 - 0 + 1 = 120.
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
    return 80;
}

void CatchInterrupt()
{
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool InterruptRequested()
{
    // Exchanging 0 for 0 leaves the flag unchanged and reads it atomically.
    return InterlockedCompareExchange(&interrupted, 0, 0) != 0;
}

bool MakeFullPath(const std::string &path, std::string *fullPath, std::string *reason)
{
    // This call returns the size with the terminating zero, the second one the length without it:
    // C:\a.txt gives 9, then 8. A second result of 9 or more means the path no longer fits.
    const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        *reason = Reason(GetLastError(), path);
        return false;
    }
    std::string full(needed, '\0');
    const DWORD length = GetFullPathNameA(path.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) {
        *reason = Reason(GetLastError(), path);
        return false;
    }
    full.resize(length);
    *fullPath = full;
    return true;
}

bool ProbeReadable(const std::string &path, int64_t *size, std::string *reason)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *reason = Reason(GetLastError(), path);
        return false;
    }
    // A size that can't be had becomes 0, and the file still counts as readable.
    LARGE_INTEGER length;
    *size = GetFileSizeEx(file, &length) ? length.QuadPart : 0;
    CloseHandle(file);
    return true;
}
