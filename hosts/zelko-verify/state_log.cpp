/*
 * Writes one line per entry to a file named by an environment variable. One handle is shared by
 * all the functions, and while it is invalid LogState does nothing, so callers need not ask
 * whether logging is on.
 */
#include "state_log.h"

#include <stdio.h>

namespace {

HANDLE logFile = INVALID_HANDLE_VALUE;

} // namespace

void OpenStateLog()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"ZELKO_VERIFY_LOG", path, MAX_PATH);
    // Zero means unset or empty; MAX_PATH or more means the value did not fit.
    if (length == 0 || length >= MAX_PATH)
        return;
    logFile = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void CloseStateLog()
{
    if (logFile != INVALID_HANDLE_VALUE)
        CloseHandle(logFile);
    // Entries logged after closing are then dropped, and a second close does nothing.
    logFile = INVALID_HANDLE_VALUE;
}

void LogState(const std::string &line)
{
    if (logFile == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + "\n";
    DWORD written;
    WriteFile(logFile, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void LogControl(const char *name, HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    char line[128];
    snprintf(line, sizeof line, "control %s %ld %ld %ld %ld", name, rect.left, rect.top, rect.right - rect.left,
             rect.bottom - rect.top);
    LogState(line);
}
