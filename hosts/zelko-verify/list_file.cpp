/*
 * Reads check lists and tells which files are lists. ReadWholeFile does the reading for the
 * others, under a size limit that each caller sets; the bytes are then split into lines and given
 * in order to one CheckListParser per list. ReadCheckList keeps the entries with their full paths,
 * while ParsesAsList only counts them. NamedLikeList goes by the name alone and opens nothing.
 */
#include "list_file.h"

#include "check_list.h"
#include "list_text.h"
#include "library_name_windows.h"
#include "path_text.h"

namespace {

// A list of text lines that someone would name anything but *.md5 is small;
// a larger file is not read to guess.
constexpr int64_t LargestSniffedList = 1024 * 1024;
constexpr DWORD ReadBlockSize = 1 << 20;

template <typename Visit>
void ForEachLine(const std::string &content, Visit visit)
{
    ListLines lines(content);
    std::string line;
    while (lines.Next(&line))
        visit(line);
}

bool IsAbsolute(const std::wstring &name)
{
    // "C:\a", "\\server\a" and "\a" all count, and so does "C:a": none of them can be joined to a
    // folder's path.
    return (name.size() >= 2 && name[1] == L':') || (!name.empty() && (name[0] == L'\\' || name[0] == L'/'));
}

std::wstring Lower(std::wstring text)
{
    if (!text.empty())
        CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

bool EndsWith(const std::wstring &text, const wchar_t *suffix)
{
    const size_t length = std::char_traits<wchar_t>::length(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

} // namespace

bool ReadWholeFile(const std::wstring &path, int64_t largest, std::string *content, DWORD *error)
{
    const std::wstring literal = LiteralName(path);
    // Sharing for writing lets a file be read that another program still has open for writing;
    // without it the open would fail.
    const HANDLE file = CreateFileW(literal.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return false;
    }
    LARGE_INTEGER size;
    // Pipes and devices are refused: they have no size to hold against the limit.
    bool ok = GetFileSizeEx(file, &size) && GetFileType(file) == FILE_TYPE_DISK;
    if (!ok)
        *error = ERROR_BAD_FILE_TYPE;
    else if (size.QuadPart > largest) {
        *error = ERROR_FILE_TOO_LARGE;
        ok = false;
    }
    // Cleared only once the file is open, so a failed open leaves the caller's text alone; a read
    // that fails midway leaves the part already read.
    content->clear();
    std::string block(ReadBlockSize, '\0');
    DWORD got = 0;
    while (ok) {
        if (!ReadFile(file, &block[0], ReadBlockSize, &got, nullptr)) {
            *error = GetLastError();
            ok = false;
        } else if (got == 0) {
            // A read that succeeds with no bytes is the end of the file.
            break;
        } else {
            content->append(block, 0, got);
        }
    }
    CloseHandle(file);
    return ok;
}

std::wstring WideFromListText(const std::string &bytes)
{
    // UTF-8 is tried strictly, so that bytes which are not valid in it, such as E9 before a plain
    // letter, fail and fall to the system's ANSI code page. Empty input gives length 0 for both
    // and comes out as an empty string.
    for (UINT codePage : {static_cast<UINT>(CP_UTF8), static_cast<UINT>(CP_ACP)}) {
        const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int length =
            MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        if (length <= 0)
            continue;
        std::wstring wide(static_cast<size_t>(length), L'\0');
        MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), &wide[0], length);
        return wide;
    }
    return std::wstring();
}

bool ReadCheckList(const std::wstring &listPath, CheckListContent *content, DWORD *error)
{
    std::string text;
    if (!ReadWholeFile(listPath, INT64_MAX, &text, error))
        return false;
    // Keeps the final slash: "D:\get\MD5SUMS" gives "D:\get\". Without a slash, npos + 1 wraps to
    // 0 and the folder is empty.
    const std::wstring folder = listPath.substr(0, listPath.find_last_of(L"\\/") + 1);
    content->files.clear();
    content->improperLines = 0;
    CheckListParser parser;
    ForEachLine(text, [&](const std::string &line) {
        ListEntry entry;
        const LineKind kind = parser.Parse(line, &entry);
        // Improper lines are counted and passed over; they do not stop the reading.
        if (kind == LineKind::Improper)
            content->improperLines++;
        if (kind != LineKind::Entry)
            return;
        ListedFile file;
        file.name = WideFromListText(entry.path);
        file.digest = entry.digest;
        // A copy is turned to backslashes, so file.name keeps the slashes the list wrote.
        std::wstring relative = file.name;
        for (wchar_t &c : relative) {
            if (c == L'/')
                c = L'\\';
        }
        // An entry whose path FullPath cannot work out is still kept, with the joined text as its
        // path.
        if (!FullPath(IsAbsolute(relative) ? relative : folder + relative, &file.path))
            file.path = folder + relative;
        content->files.push_back(file);
    });
    return true;
}

bool NamedLikeList(const std::wstring &path)
{
    // In lower case, so that "MD5SUMS" and "Disc.MD5" match too.
    const std::wstring name = Lower(FileName(path));
    return EndsWith(name, L".md5") || EndsWith(name, L".md5sum") || EndsWith(name, L".md5sums") ||
           name == L"md5sums" || name == L"md5sums.txt";
}

bool ParsesAsList(const std::wstring &path)
{
    std::string text;
    DWORD error = 0;
    if (!ReadWholeFile(path, LargestSniffedList, &text, &error))
        return false;
    CheckListParser parser;
    size_t entries = 0, improper = 0;
    ForEachLine(text, [&](const std::string &line) {
        ListEntry entry;
        const LineKind kind = parser.Parse(line, &entry);
        entries += kind == LineKind::Entry;
        improper += kind == LineKind::Improper;
    });
    // One improper line is enough to refuse the file, and an empty one is refused for having no
    // entry.
    return entries > 0 && improper == 0;
}
