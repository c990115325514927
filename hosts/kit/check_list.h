// The lines of a check list as md5sum writes and reads them:
//   <32 hex digits> <space or *><path>     (md5sum's own form)
//   <32 hex digits> <path>                 (the reversed BSD form)
//   MD5 (<path>) = <32 hex digits>          (the BSD tag form; "MD5(" too)
// A leading backslash says that the path is escaped: "\\", "\n", "\r".
#ifndef ZELKO_HOSTS_KIT_CHECK_LIST_H
#define ZELKO_HOSTS_KIT_CHECK_LIST_H

#include <string>

enum class LineKind { Entry, Skipped, Improper };

struct ListEntry {
    std::string digest; // 32 hexadecimal digits
    std::string path;   // as listed, unescaped
};

// Reads the lines of check lists in order. md5sum refuses to mix its own
// form with the reversed BSD form in one run, so the parser remembers which
// of the two the first untagged entry of any list used.
class CheckListParser {
public:
    // line as ListLines gives it; it may hold NUL bytes.
    LineKind Parse(std::string line, ListEntry *entry);

private:
    bool Split(const std::string &line, ListEntry *entry);
    int reversedForm_ = -1; // unknown until the first untagged entry
};

#endif
