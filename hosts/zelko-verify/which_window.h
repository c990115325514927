// Which window a path opens: the list window for a check list, the
// single-file dialog for any other file, and for a folder the list window
// with the one check list in it. Explorer's "open" of a .md5 or MD5SUMS and
// the folder verb both come here with the path alone.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_WHICH_WINDOW_H
#define ZELKO_HOSTS_ZELKO_VERIFY_WHICH_WINDOW_H

#include <string>

enum class WindowKind { SingleFile, List, ChooseList, Refused };

struct WindowChoice {
    WindowKind kind = WindowKind::SingleFile;
    std::wstring path;    // the file or list to open: a full path when one can be made;
                          // for ChooseList, the folder that holds the lists
    std::wstring message; // why not, when Refused
};

// The path may be in quotes, as Explorer's "Copy as path" gives it. A check
// list is recognised by its name (NamedLikeList), or by content
// that parses as one and as nothing else (ParsesAsList). FILE.md5 that holds
// no entry (a digest alone) is FILE's own digest: the single-file dialog
// opens FILE, and fills the digest in from it. A folder opens the list window
// with the one list named like one in it; none, or several, are refused
// with words that say so.
WindowChoice ChooseWindow(const std::wstring &path);

// A window that was handed a path for the other window (a list dropped on
// the single-file dialog, another file chosen in the list window) records
// it here and closes; the program then opens it.
void OpenNext(const std::wstring &path);
bool TakeNext(std::wstring *path);

#endif
