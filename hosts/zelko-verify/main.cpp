// zelko-verify: a dialog that verifies one file against its MD5 digest
// through CheckMD5, loaded from ZELKO.dll as any host loads it.
//
// Usage: zelko-verify.exe [--library PATH] [--start] [FILE | LIST | FOLDER]
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "library_loading.h"
#include "list_chooser.h"
#include "list_window.h"
#include "number_text.h"
#include "state_log.h"
#include "text_windows.h"
#include "verify_dialog.h"
#include "which_window.h"
#include "window_messages.h"

namespace {

const wchar_t Usage[] =
    L"zelko-verify [--library PATH] [--start] [FILE | LIST | FOLDER]\n\n"
    L"Verifies FILE against its expected MD5 digest, typed or pasted, or read from a check list beside "
    L"the file (FILE.md5, or an md5sum list of the folder that names it).\n\n"
    L"Verifies every file that LIST names: a check list, known by its name (*.md5, MD5SUMS, md5sums.txt) or "
    L"by lines that are all md5sum or BSD-tag entries. A FOLDER opens the one check list in it.\n\n"
    L"--start: verifies FILE at once when a check list beside it gives its digest, without waiting for "
    L"Verify (Explorer's \u201cVerify MD5 with ZELKO\u201d does this).\n\n"
    L"--library PATH: the ZELKO library to use (default: ZELKO.dll beside this program).";

void Complain(const std::wstring &message)
{
    std::wstring line = message;
    for (wchar_t &c : line) {
        if (c == L'\n')
            c = L' ';
    }
    LogState("error " + Utf8FromWide(line));
    MessageBoxW(nullptr, message.c_str(), ProgramName, MB_OK | MB_ICONERROR);
}

// Counts and sizes in the user's own number format.
void UseUsersNumberFormat()
{
    NumberFormat format;
    wchar_t text[8];
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, text, 8) > 0)
        format.thousands = text;
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8) > 0)
        format.decimal = text;
    UseNumberFormat(format);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    UseUsersNumberFormat();
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string libraryPath = DefaultLibraryPath();
    std::wstring file;
    bool start = false;
    bool usage = arguments == nullptr;
    for (int i = 1; !usage && i < count; i++) {
        const std::wstring argument = arguments[i];
        if (argument == L"--library" && i + 1 < count)
            libraryPath = Utf8FromWide(arguments[++i]);
        else if (argument == L"--start")
            start = true;
        else if (argument.empty() || argument[0] == L'-' || argument == L"/?" || !file.empty())
            usage = true;
        else
            file = argument;
    }
    LocalFree(arguments);
    if (usage) {
        MessageBoxW(nullptr, Usage, ProgramName, MB_OK | MB_ICONINFORMATION);
        return 2;
    }

    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    OpenStateLog();
    std::string reason;
    const ZelkoCheckMD5Function checkMD5 = LoadCheckMD5(libraryPath, &reason);
    if (checkMD5 == nullptr) {
        Complain(L"The ZELKO library could not be loaded:\n" + WideFromUtf8(reason));
        CloseStateLog();
        return 1;
    }

    // Each window may hand the other a path (a list dropped on the dialog);
    // the program opens them one after the other.
    std::wstring next = file;
    int status = 0;
    do {
        const WindowChoice choice = next.empty() ? WindowChoice() : ChooseWindow(next);
        if (choice.kind == WindowKind::List) {
            ShowListWindow(instance, checkMD5, choice.path);
        } else if (choice.kind == WindowKind::SingleFile) {
            ShowVerifyDialog(instance, checkMD5, choice.path, start);
        } else if (choice.kind == WindowKind::ChooseList) {
            // Several lists in the folder: the person picks one, or none.
            std::wstring list;
            LogState("choosing " + Utf8FromWide(choice.path));
            if (ChooseListFile(nullptr, choice.path, &list))
                OpenNext(list);
        } else {
            LogState("refused");
            Complain(choice.message);
            status = 1;
        }
        start = false; // asked for the file of the command line only
    } while (TakeNext(&next));
    CloseStateLog();
    return status;
}
