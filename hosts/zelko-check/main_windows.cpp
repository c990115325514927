// The program's entry on Windows: the arguments, which arrive in UTF-16,
// handed to the tool in UTF-8.
#include <windows.h>

#include <string>
#include <vector>

#include "host_platform.h"
#include "text_windows.h"

int wmain(int argc, wchar_t **argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; i++)
        arguments.push_back(Utf8FromWide(argv[i]));
    return RunTool(arguments);
}
