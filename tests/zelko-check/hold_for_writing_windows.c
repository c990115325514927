/* Holds a file open for writing, as a download in progress does (others may
 * read and write it too), until its standard input ends; says "held" on
 * standard output once the file is open.
 * Usage: hold_for_writing.exe FILE */
#include <windows.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return 2;
    HANDLE file = CreateFileW(argv[1], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD done;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &done, NULL);
    char byte;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &done, NULL) && done == 1)
        ;
    CloseHandle(file);
    return 0;
}
