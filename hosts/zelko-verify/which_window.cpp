/*
 * Sorts a path by what is on disk: attributes first, then the name, and the content only where the
 * name does not settle it. A folder is searched for names alone, without opening the lists found.
 * Separately, one pending path is kept in two file-level variables, which OpenNext fills and
 * TakeNext empties.
 */
#include "which_window.h"

#include <windows.h>

#include <vector>

#include "list_file.h"
#include "library_name_windows.h"
#include "path_text.h"

namespace {


// Means something only while nextPending is set; a second OpenNext before TakeNext replaces the
// first path.
std::wstring nextPath;
bool nextPending = false;

DWORD Attributes(const std::wstring &path)
{
    return GetFileAttributesW(LiteralName(path).c_str());
}

bool EndsInMd5(const std::wstring &path)
{
    // The length test comes first, so the pointer cannot start before the string. Case is ignored:
    // "A.MD5" passes.
    return path.size() > 4 && CompareStringOrdinal(path.c_str() + path.size() - 4, 4, L".md5", 4, TRUE) == CSTR_EQUAL;
}

bool HoldsEntries(const std::wstring &listPath)
{
    CheckListContent content;
    DWORD error = 0;
    // A list that cannot be read counts as one without entries.
    return ReadCheckList(listPath, &content, &error) && !content.files.empty();
}

WindowChoice ChooseInFolder(const std::wstring &folder)
{
    std::wstring base = folder;
    if (base.back() != L'\\')
        base += L'\\';
    std::vector<std::wstring> lists;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(LiteralName(base + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && NamedLikeList(found.cFileName))
                lists.push_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    WindowChoice choice;
    if (lists.size() == 1) {
        choice.kind = WindowKind::List;
        choice.path = base + lists[0];
        return choice;
    }
    if (lists.size() > 1) {
        choice.kind = WindowKind::ChooseList;
        choice.path = base;
        return choice;
    }
    choice.kind = WindowKind::Refused;
    choice.message = L"The folder " + folder +
                     L" holds no check list (a .md5 file, MD5SUMS or md5sums.txt).\n\n"
                     L"Open a check list, or a file to verify on its own.";
    return choice;
}

} // namespace

WindowChoice ChooseWindow(const std::wstring &path)
{
    WindowChoice choice;
    const std::wstring unquoted = UnquotedPath(path);
    if (!FullPath(unquoted, &choice.path))
        choice.path = unquoted;
    const DWORD attributes = Attributes(choice.path);
    // The kind is still SingleFile here.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return choice; // the dialog says what became of it
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ChooseInFolder(choice.path);
    if (NamedLikeList(choice.path)) {
        // "C:\d\a.iso.md5" gives "C:\d\a.iso". For a name such as MD5SUMS the cut is meaningless,
        // and EndsInMd5 keeps it from being used.
        const std::wstring ownFile = choice.path.substr(0, choice.path.size() - 4);
        const bool digestAlone = EndsInMd5(choice.path) && !HoldsEntries(choice.path) &&
                                 Attributes(ownFile) != INVALID_FILE_ATTRIBUTES;
        if (digestAlone)
            choice.path = ownFile;
        else
            choice.kind = WindowKind::List;
        return choice;
    }
    if (ParsesAsList(choice.path))
        choice.kind = WindowKind::List;
    return choice;
}

void OpenNext(const std::wstring &path)
{
    nextPath = path;
    nextPending = true;
}

bool TakeNext(std::wstring *path)
{
    if (!nextPending)
        return false;
    *path = nextPath;
    nextPending = false;
    return true;
}
