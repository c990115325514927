/* Starts a command line with FILE as its standard input, standing OFFSET
 * bytes in, as a program that has read part of a file hands it on; once the
 * command has ended, says on standard error where standard input then
 * stood ("standard input at N") and exits with the command's status.
 * Usage: start_with_input.exe OFFSET FILE COMMAND-LINE */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 4)
        return 2;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
    const HANDLE file =
        CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    LARGE_INTEGER offset;
    offset.QuadPart = _wtoi64(argv[1]);
    if (file == INVALID_HANDLE_VALUE || !SetFilePointerEx(file, offset, NULL, FILE_BEGIN))
        return 2;
    STARTUPINFOW startup = {sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = file;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, argv[3], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process))
        return 2;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    const LARGE_INTEGER here = {0};
    LARGE_INTEGER at;
    if (!SetFilePointerEx(file, here, &at, FILE_CURRENT))
        return 2;
    fprintf(stderr, "standard input at %lld\n", (long long)at.QuadPart);
    return (int)status;
}
