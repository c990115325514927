/*
 * Searches a file's own folder for check lists that give its digest. The list named after the file
 * is tried first and on looser terms, then the folder's other files with md5 in their name, which
 * must name the file. Each list is read whole and parsed line by line until an entry fits, and
 * what is found is collected in that order and put in lower case at the end.
 */
#include "digest_source.h"

#include <windows.h>

#include <vector>

#include "check_list.h"
#include "list_text.h"
#include "library_name_windows.h"
#include "list_file.h"
#include "pasted_digest.h"

namespace {

// A check list is text of a few lines per file; anything larger is not one.
constexpr DWORD LargestList = 4 * 1024 * 1024;
// Counts the lists tried, whether or not they gave a digest; entries passed over by name or as
// directories are not counted.
constexpr int MostListsTried = 64;

// A listed path names the file when it is its name, perhaps after "./".
bool NamesFile(const std::string &listedPath, const std::wstring &fileName)
{
    std::wstring name = WideFromListText(listedPath);
    for (wchar_t &c : name) {
        if (c == L'/')
            c = L'\\';
    }
    if (name.compare(0, 2, L".\\") == 0)
        name.erase(0, 2);
    // Case is ignored: "./Disc.ISO" has become "Disc.ISO" and names disc.iso, while "sub/disc.iso"
    // keeps its folder and does not.
    return CompareStringOrdinal(name.c_str(), -1, fileName.c_str(), -1, TRUE) == CSTR_EQUAL;
}

enum class Match { NamedEntry, SoleEntry };

// The digest that the list gives for fileName; with Match::SoleEntry, a
// list of one entry, or the digest alone, also counts.
bool DigestInList(const std::wstring &listPath, const std::wstring &fileName, Match match, std::string *digest)
{
    std::string content;
    DWORD error;
    if (!ReadWholeFile(listPath, LargestList, &content, &error))
        return false;

    CheckListParser parser;
    std::vector<ListEntry> entries;
    ListLines lines(content);
    std::string line;
    while (lines.Next(&line)) {
        ListEntry entry;
        if (parser.Parse(line, &entry) == LineKind::Entry) {
            // The first entry that names the file decides; later lines are not read.
            if (NamesFile(entry.path, fileName)) {
                *digest = entry.digest;
                return true;
            }
            entries.push_back(entry);
        }
    }
    if (match != Match::SoleEntry)
        return false;
    // An entry naming the file has already returned above, so a sole entry left here bears another
    // name.
    if (entries.size() == 1) {
        *digest = entries[0].digest;
        return true;
    }
    // Without a single entry the whole content is tried as a pasted digest; the reason for a
    // refusal is dropped, since the list then just gives nothing.
    std::wstring why;
    return entries.empty() && DigestFromPaste(WideFromListText(content), std::wstring(), digest, &why);
}

bool LooksLikeList(const std::wstring &name)
{
    std::wstring lower = name;
    CharLowerW(&lower[0]);
    return lower.find(L"md5") != std::wstring::npos;
}

void Lower(std::string *digest)
{
    for (char &c : *digest) {
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

} // namespace

std::vector<ListedDigest> DigestsFromListsBeside(const std::wstring &filePath)
{
    std::vector<ListedDigest> found;
    const size_t slash = filePath.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash + 1 == filePath.size())
        return found;
    const std::wstring folder = filePath.substr(0, slash + 1);
    const std::wstring fileName = filePath.substr(slash + 1);

    ListedDigest listed;
    const std::wstring ownList = filePath + L".md5";
    if (DigestInList(ownList, fileName, Match::SoleEntry, &listed.digest)) {
        listed.listPath = ownList;
        found.push_back(listed);
    }

    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(LiteralName(folder + L"*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        int tried = 0;
        do {
            const std::wstring candidate = folder + entry.cFileName;
            // The continue goes to the loop's condition, so a skipped entry still moves the search
            // on. The file's own list was tried above and would otherwise be found twice.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !LooksLikeList(entry.cFileName) ||
                candidate == ownList || candidate == filePath)
                continue;
            tried++;
            if (DigestInList(candidate, fileName, Match::NamedEntry, &listed.digest)) {
                listed.listPath = candidate;
                found.push_back(listed);
            }
        } while (tried < MostListsTried && FindNextFileW(search, &entry));
        FindClose(search);
    }
    for (ListedDigest &each : found)
        Lower(&each.digest);
    return found;
}
