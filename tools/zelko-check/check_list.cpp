/*
 * Turns one line of a checksum list into a path and a digest. Parse sorts out comments and empty
 * lines, then hands the rest to SplitTagged or SplitUntagged, which check the digest and undo
 * escapes. Untagged lines depend on those before them through singleSpaceForm_, so one parser must
 * see the lines of a list in order. An improper line may leave the entry partly filled.
 */
#include "check_list.h"

namespace {

constexpr size_t DigestLength = 32;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsHexDigits(const std::string &text)
{
    if (text.size() != DigestLength)
        return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// A path written after a leading backslash has "\\" for a backslash and "\n"
// for a line end; any other escape makes the line improper.
bool Unescape(std::string *path)
{
    std::string plain;
    for (size_t i = 0; i < path->size(); i++) {
        if ((*path)[i] != '\\') {
            plain += (*path)[i];
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (++i == path->size())
            return false;
        if ((*path)[i] == '\\')
            plain += '\\';
        else if ((*path)[i] == 'n')
            plain += '\n';
        else
            return false;
    }
    *path = plain;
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

    size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        at++;
    const bool escaped = at < line.size() && line[at] == '\\';
    if (escaped)
        at++;

    // The two forms cannot be confused, since 'M' is no hex digit and cannot begin a digest.
    const bool ok = line.compare(at, 3, "MD5") == 0 ? SplitTagged(line, at + 3, escaped, entry)
                                                    : SplitUntagged(line, at, escaped, entry);
    return ok ? LineKind::Entry : LineKind::Improper;
}

bool CheckListParser::SplitTagged(const std::string &line, size_t at, bool escaped, ListEntry *entry)
{
    if (at < line.size() && line[at] == ' ')
        at++;
    if (at >= line.size() || line[at] != '(')
        return false;
    at++;
    // The last parenthesis is taken because a path may hold some itself: "MD5 (a(1).txt) = ..."
    // gives "a(1).txt".
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close < at)
        return false;
    size_t equals = close + 1;
    while (equals < line.size() && IsBlank(line[equals]))
        equals++;
    if (equals >= line.size() || line[equals] != '=')
        return false;
    size_t digest = equals + 1;
    while (digest < line.size() && IsBlank(line[digest]))
        digest++;

    entry->path = line.substr(at, close - at);
    entry->digest = line.substr(digest);
    return IsHexDigits(entry->digest) && (!escaped || Unescape(&entry->path));
}

bool CheckListParser::SplitUntagged(const std::string &line, size_t at, bool escaped, ListEntry *entry)
{
    // The digest, a blank, and a path of at least one character.
    if (line.size() - at < DigestLength + 2)
        return false;
    entry->digest = line.substr(at, DigestLength);
    at += DigestLength;
    if (!IsBlank(line[at]) || !IsHexDigits(entry->digest))
        return false;
    at++;

    // A blank or '*' counts as a mark only if a path character follows it. The first line that
    // settles the form binds the rest: after a marked line, one without a mark is improper; after
    // an unmarked line, a leading blank or '*' belongs to the path.
    const bool modeMarked = line.size() - at > 1 && (line[at] == ' ' || line[at] == '*');
    if (!modeMarked) {
        if (singleSpaceForm_ == 0)
            return false;
        singleSpaceForm_ = 1;
    } else if (singleSpaceForm_ != 1) {
        singleSpaceForm_ = 0;
        at++;
    }
    entry->path = line.substr(at);
    return !escaped || Unescape(&entry->path);
}
