#include "pasted_digest.h"

#include <wctype.h>

#include <vector>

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

// A digest is a whole word: "setup9e10..." or "...d6x" holds none.
bool IsWordCharacter(wchar_t c)
{
    if (c < 0x80)
        return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
    return iswalnum(c) != 0;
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

// A line of a check list in md5sum's form or the tag form names its digest
// exactly, even where the file's name is itself made of hex digits. The
// reversed form ("<digest> <name>") is not taken: "<digest> <digest>" is
// two digests as often as a digest and a name.
bool DigestOfListLine(const std::wstring &text, std::string *digest)
{
    const size_t start = text.find_first_not_of(L" \t\r\n");
    if (start == std::wstring::npos)
        return false;
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos)
        end = text.size();
    std::string line;
    for (size_t i = start; i < end; i++)
        line += text[i] < 0x80 ? static_cast<char>(text[i]) : '?'; // only the digest is kept
    if (text.find_first_not_of(L" \t\r\n", end) != std::wstring::npos)
        return false;
    const bool md5sumForm = line.size() > DigestLength + 2 && line[DigestLength] == ' ' &&
                            (line[DigestLength + 1] == ' ' || line[DigestLength + 1] == '*');
    if (!md5sumForm && line.compare(0, 3, "MD5") != 0)
        return false;
    CheckListParser parser;
    ListEntry entry;
    if (parser.Parse(line, &entry) != LineKind::Entry)
        return false;
    *digest = Lowered(std::wstring(entry.digest.begin(), entry.digest.end()), 0, entry.digest.size());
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

bool DigestFromPaste(const std::wstring &text, std::string *digest, std::wstring *why)
{
    if (DigestOfListLine(text, digest))
        return true;
    const std::vector<Candidate> candidates = Candidates(text);
    const Candidate *md5 = nullptr;
    const Candidate *other = nullptr;
    const Candidate *nearest = nullptr;
    for (const Candidate &candidate : candidates) {
        const size_t length = candidate.digits.size();
        if (length == DigestLength) {
            if (md5 != nullptr && md5->digits != candidate.digits) {
                *why = L"This text holds more than one MD5 digest: paste only the one for this file.";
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
