#include "check_list.h"

#include <string.h>

#include <zelko/zelko.h>

namespace {

constexpr size_t DigestLength = 32;
// A digest, a blank and a path of at least one character.
constexpr size_t ShortestUntaggedLine = DigestLength + 2;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Undoes md5sum's escaping; false for any other escape, a lone trailing
// backslash, or a NUL byte.
bool Unescape(const std::string &escaped, std::string *plain)
{
    plain->clear();
    for (size_t i = 0; i < escaped.size(); i++) {
        const char c = escaped[i];
        if (c == '\0')
            return false;
        if (c != '\\') {
            *plain += c;
            continue;
        }
        if (++i == escaped.size())
            return false;
        if (escaped[i] == 'n')
            *plain += '\n';
        else if (escaped[i] == 'r')
            *plain += '\r';
        else if (escaped[i] == '\\')
            *plain += '\\';
        else
            return false;
    }
    return true;
}

// A path that is not escaped ends at its first NUL byte, as a C string does.
std::string UpToNul(const std::string &text)
{
    return text.substr(0, strnlen(text.c_str(), text.size()));
}

// "(<path>) = <digest>", from just after the "(".
bool SplitTagged(const std::string &line, size_t at, bool escaped, ListEntry *entry)
{
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close < at)
        return false;
    const std::string path = line.substr(at, close - at);
    if (!escaped)
        entry->path = UpToNul(path);
    else if (!Unescape(path, &entry->path))
        return false;
    size_t i = close + 1;
    while (i < line.size() && IsBlank(line[i]))
        i++;
    if (i >= line.size() || line[i] != '=')
        return false;
    i++;
    while (i < line.size() && IsBlank(line[i]))
        i++;
    // The digest ends the line, or the line's text up to a NUL byte.
    if (!ZelkoIsDigestText(line.c_str() + i))
        return false;
    entry->digest = line.substr(i, DigestLength);
    return true;
}

} // namespace

LineKind CheckListParser::Parse(std::string line, ListEntry *entry)
{
    if (!line.empty() && line[0] == '#')
        return LineKind::Skipped;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        return LineKind::Skipped;
    return Split(line, entry) ? LineKind::Entry : LineKind::Improper;
}

bool CheckListParser::Split(const std::string &line, ListEntry *entry)
{
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        at++;
    const bool escaped = at < line.size() && line[at] == '\\';
    if (escaped)
        at++;

    if (line.compare(at, 3, "MD5") == 0) {
        at += 3;
        if (at < line.size() && line[at] == ' ')
            at++;
        return at < line.size() && line[at] == '(' && SplitTagged(line, at + 1, escaped, entry);
    }

    // md5sum asks one more character of a line whose digest would start
    // with a backslash (a second one after the escape).
    const size_t extra = at < line.size() && line[at] == '\\' ? 1 : 0;
    if (line.size() - at < ShortestUntaggedLine + extra)
        return false;
    const size_t digestEnd = at + DigestLength;
    if (!IsBlank(line[digestEnd]))
        return false;
    entry->digest = line.substr(at, DigestLength);
    if (!ZelkoIsDigestText(entry->digest.c_str()))
        return false;
    at = digestEnd + 1;

    // The reversed form has no mode character: a one-character path, or one
    // that starts with neither ' ' nor '*'.
    if (line.size() - at == 1 || (line[at] != ' ' && line[at] != '*')) {
        if (reversedForm_ == 0)
            return false;
        reversedForm_ = 1;
    } else if (reversedForm_ != 1) {
        reversedForm_ = 0;
        at++;
    }
    const std::string path = line.substr(at);
    if (escaped)
        return Unescape(path, &entry->path);
    entry->path = UpToNul(path);
    return true;
}
