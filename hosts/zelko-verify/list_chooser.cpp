/*
 * Runs the system's Open dialog with a filter for the usual check list names; a cancelled dialog
 * leaves *path as it was.
 */
#include "list_chooser.h"

#include <commdlg.h>

bool ChooseListFile(HWND owner, const std::wstring &folder, std::wstring *path)
{
    // All zeros, as the dialog would take any text here for the name to start with.
    std::wstring chosen(32768, L'\0');
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"Check lists (*.md5, MD5SUMS)\0*.md5;*.md5sum;*.md5sums;MD5SUMS;md5sums.txt\0"
                         L"All files (*.*)\0*.*\0";
    dialog.lpstrFile = &chosen[0];
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    // Null leaves the choice of folder to the system.
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = L"Choose the check list to verify";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog))
        return false;
    *path = chosen.c_str();
    return true;
}
