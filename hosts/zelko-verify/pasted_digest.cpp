#include "pasted_digest.h"

#include <stdint.h>

#include <vector>

#include <zelko/zelko.h>

#include "check_list.h"

namespace {

constexpr size_t DigestLength = 32;
// Shorter runs of hex digits are words, numbers, names or pieces, not a
// digest with a digit or two missing.
constexpr size_t ShortestNearDigest = 24;

// The hex digits of one digest as pasted, and where it began.
struct Candidate {
    std::string digits;
    size_t at;
};

bool IsHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// A digest is a whole word: "setup9e10..." or "...d6x" holds none. Beyond
// ASCII, letters and digits of any script join a word, and the blocks of
// spaces, punctuation and symbols that web pages put around digests
// separate words; by these ranges rather than the C library's classes,
// which follow a locale that Windows and Linux set differently.
bool IsWordCharacter(wchar_t c)
{
    if (c < 0x80)
        return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
    const bool separator = c <= 0xBF || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
                           c == 0xFEFF || (c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
                           (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65);
    return !separator;
}

bool IsGroupSeparator(wchar_t c)
{
    return c == L' ' || c == L':';
}

// A word of hex digits, perhaps after "0x".
struct Group {
    size_t start, end; // the digits, without "0x"
};

std::vector<Group> HexWords(const std::wstring &text)
{
    std::vector<Group> groups;
    size_t i = 0;
    while (i < text.size()) {
        if (!IsWordCharacter(text[i])) {
            i++;
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsWordCharacter(text[end]))
            end++;
        size_t start = i;
        if (end - start > 2 && text[start] == L'0' && (text[start + 1] == L'x' || text[start + 1] == L'X'))
            start += 2;
        bool hex = true;
        for (size_t j = start; j < end; j++)
            hex = hex && IsHexDigit(text[j]);
        if (hex)
            groups.push_back({start, end});
        i = end;
    }
    return groups;
}

std::string Lowered(const std::wstring &text, size_t start, size_t end)
{
    std::string digits;
    for (size_t i = start; i < end; i++) {
        const wchar_t c = text[i];
        digits += static_cast<char>(c >= L'A' && c <= L'F' ? c - L'A' + L'a' : c);
    }
    return digits;
}

// Each digest the text holds: a hex word alone, or a run of words of one
// length (2, 4, 8 or 16 digits) joined by one separator, the same throughout.
std::vector<Candidate> Candidates(const std::wstring &text)
{
    const std::vector<Group> groups = HexWords(text);
    std::vector<Candidate> candidates;
    size_t k = 0;
    while (k < groups.size()) {
        const size_t length = groups[k].end - groups[k].start;
        size_t last = k;
        if (length == 2 || length == 4 || length == 8 || length == 16) {
            while (last + 1 < groups.size()) {
                const Group &next = groups[last + 1];
                const size_t gap = groups[last].end;
                const bool joined = next.start == gap + 1 && IsGroupSeparator(text[gap]) &&
                                    (last == k || text[gap] == text[groups[k].end]) &&
                                    next.end - next.start == length;
                if (!joined)
                    break;
                last++;
            }
        }
        Candidate candidate = {std::string(), groups[k].start};
        for (size_t g = k; g <= last; g++)
            candidate.digits += Lowered(text, groups[g].start, groups[g].end);
        candidates.push_back(candidate);
        k = last + 1;
    }
    return candidates;
}

// UTF-8, as a check list names its files; wchar_t is UTF-16 on Windows
// and UTF-32 elsewhere.
std::string Utf8Of(const std::wstring &text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); i++) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[++i]) - 0xDC00);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | c >> 6);
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | c >> 12);
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | c >> 18);
            bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// The name's last part in ASCII lower case: a list may name the file
// through its folder, and Windows names ignore case.
std::string NameKey(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string key = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char &c : key)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return key;
}

struct PastedLine {
    bool blank;
    bool entry; // a check list's line, in md5sum's form or the tag form
    ListEntry listed;
};

// A line of a check list in md5sum's form or the tag form names its digest
// exactly, even where the file's name is itself made of hex digits. The
// reversed form ("<digest> <name>") is not taken: "<digest> <digest>" is
// two digests as often as a digest and a name.
PastedLine ReadLine(const std::wstring &text)
{
    PastedLine pasted = {true, false, ListEntry()};
    const size_t start = text.find_first_not_of(L" \t\r");
    if (start == std::wstring::npos)
        return pasted;
    pasted.blank = false;
    const std::string line = Utf8Of(text.substr(start, text.find_last_not_of(L" \t\r") + 1 - start));
    const bool md5sumForm = line.size() > DigestLength + 2 && line[DigestLength] == ' ' &&
                            (line[DigestLength + 1] == ' ' || line[DigestLength + 1] == '*');
    if (!md5sumForm && line.compare(0, 3, "MD5") != 0)
        return pasted;
    CheckListParser parser;
    pasted.entry = parser.Parse(line, &pasted.listed) == LineKind::Entry;
    if (pasted.entry)
        pasted.listed.digest = Lowered(std::wstring(pasted.listed.digest.begin(), pasted.listed.digest.end()), 0,
                                       pasted.listed.digest.size());
    return pasted;
}

// A pasted list line alone gives its digest, whatever file it names; of
// several, the one that names the file to verify does.
bool DigestOfListLines(const std::wstring &text, const std::wstring &fileName, std::string *digest)
{
    std::vector<PastedLine> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        const PastedLine line = ReadLine(text.substr(start, end - start));
        if (!line.blank)
            lines.push_back(line);
        start = end + 1;
    }
    if (lines.size() == 1 && lines[0].entry) {
        *digest = lines[0].listed.digest;
        return true;
    }
    const std::string key = NameKey(Utf8Of(fileName));
    std::string named;
    for (const PastedLine &line : lines) {
        if (!line.entry || key.empty() || NameKey(line.listed.path) != key)
            continue;
        if (!named.empty() && named != line.listed.digest)
            return false; // two lines for the file that disagree: the refusal shows both
        named = line.listed.digest;
    }
    if (named.empty())
        return false;
    *digest = named;
    return true;
}

const wchar_t *OtherDigestName(size_t digits)
{
    switch (digits) {
    case 40:
        return L"SHA-1";
    case 64:
        return L"SHA-256";
    case 96:
        return L"SHA-384";
    case 128:
        return L"SHA-512";
    }
    return nullptr;
}

} // namespace

bool DigestFromPaste(const std::wstring &text, const std::wstring &fileName, std::string *digest, std::wstring *why)
{
    if (DigestOfListLines(text, fileName, digest))
        return true;
    const std::vector<Candidate> candidates = Candidates(text);
    const Candidate *md5 = nullptr;
    const Candidate *other = nullptr;
    const Candidate *nearest = nullptr;
    for (const Candidate &candidate : candidates) {
        const size_t length = candidate.digits.size();
        if (ZelkoIsDigestText(candidate.digits.c_str())) {
            if (md5 != nullptr && md5->digits != candidate.digits) {
                *why = L"This text holds more than one MD5 digest (" + std::wstring(md5->digits.begin(), md5->digits.end()) +
                       L", " + std::wstring(candidate.digits.begin(), candidate.digits.end()) +
                       L"): paste only the one for this file.";
                return false;
            }
            md5 = &candidate;
        } else if (other == nullptr && OtherDigestName(length) != nullptr) {
            other = &candidate;
        } else if (length >= ShortestNearDigest && (nearest == nullptr || length > nearest->digits.size())) {
            nearest = &candidate;
        }
    }
    if (md5 != nullptr) {
        *digest = md5->digits;
        return true;
    }
    if (other != nullptr) {
        *why = L"This is a " + std::wstring(OtherDigestName(other->digits.size())) +
               L" digest; ZELKO verifies MD5 digests (32 hexadecimal digits).";
    } else if (nearest != nullptr) {
        const size_t length = nearest->digits.size();
        *why = L"This digest has " + std::to_wstring(length) + L" hexadecimal digits; an MD5 digest has 32" +
               (length < DigestLength ? L": some are missing." : L".");
    } else if (text.find_first_not_of(L" \t\r\n") == std::wstring::npos) {
        *why = L"Type or paste the expected MD5 digest: 32 hexadecimal digits.";
    } else {
        *why = L"This text holds no MD5 digest: that is 32 hexadecimal digits (0-9 and a-f), "
               L"alone or in groups.";
    }
    return false;
}
