// zelko-verify: a dialog that verifies one file against its MD5 digest
// through CheckMD5, loaded from ZELKO.dll as any host loads it.
//
// Usage: zelko-verify.exe [--library PATH] [FILE]
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "state_log.h"
#include "system_message.h"
#include "verify_dialog.h"

namespace {

const wchar_t Usage[] =
    L"zelko-verify [--library PATH] [FILE]\n\n"
    L"Verifies FILE against its expected MD5 digest, typed or pasted, or read from a check list beside "
    L"the file (FILE.md5, or an md5sum list of the folder that names it).\n\n"
    L"--library PATH: the ZELKO library to use (default: ZELKO.dll beside this program).";

void Complain(const std::wstring &message)
{
    std::wstring line = message;
    for (wchar_t &c : line) {
        if (c == L'\n')
            c = L' ';
    }
    LogState("error " + Utf8(line));
    MessageBoxW(nullptr, message.c_str(), L"ZELKO Verify", MB_OK | MB_ICONERROR);
}

std::wstring DefaultLibraryPath()
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"ZELKO.dll";
}

CheckMD5Function LoadCheckMD5(const std::wstring &libraryPath)
{
    const HMODULE library = LoadLibraryW(libraryPath.c_str());
    if (library == nullptr) {
        Complain(L"The ZELKO library could not be loaded:\n" + libraryPath + L"\n" + SystemMessage(GetLastError()));
        return nullptr;
    }
    const FARPROC function = GetProcAddress(library, "CheckMD5");
    if (function == nullptr) {
        Complain(libraryPath + L" has no CheckMD5.");
        return nullptr;
    }
    return reinterpret_cast<CheckMD5Function>(reinterpret_cast<void *>(function));
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring libraryPath = DefaultLibraryPath();
    std::wstring file;
    bool usage = arguments == nullptr;
    for (int i = 1; !usage && i < count; i++) {
        const std::wstring argument = arguments[i];
        if (argument == L"--library" && i + 1 < count)
            libraryPath = arguments[++i];
        else if (argument.empty() || argument[0] == L'-' || argument == L"/?" || !file.empty())
            usage = true;
        else
            file = argument;
    }
    LocalFree(arguments);
    if (usage) {
        MessageBoxW(nullptr, Usage, L"ZELKO Verify", MB_OK | MB_ICONINFORMATION);
        return 2;
    }

    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    OpenStateLog();
    const CheckMD5Function checkMD5 = LoadCheckMD5(libraryPath);
    if (checkMD5 == nullptr) {
        CloseStateLog();
        return 1;
    }

    ShowVerifyDialog(instance, checkMD5, file);
    CloseStateLog();
    return 0;
}
