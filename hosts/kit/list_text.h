// The lines of a check list's text as md5sum reads them: each ends at a
// line feed, which is taken off; the last may have none; a line may be of
// any length and hold NUL bytes and a carriage return, which
// CheckListParser treats as md5sum does. One departure: a UTF-8
// byte-order mark that opens the list is dropped, since editors on Windows
// write one (md5sum would find the first line improperly formatted).
#ifndef ZELKO_HOSTS_KIT_LIST_TEXT_H
#define ZELKO_HOSTS_KIT_LIST_TEXT_H

#include <stddef.h>

#include <memory>
#include <string>

// Fills buffer with the list's next bytes: their count, 0 at the end, or
// -1 when the list cannot be read on.
typedef ptrdiff_t (*ListBlockReader)(void *source, char *buffer, size_t size);

class ListLines {
public:
    // The lines of text held whole in memory.
    explicit ListLines(const std::string &text);
    // The lines of a list read in blocks, asked for only as lines are.
    ListLines(ListBlockReader read, void *source);

    // The next line; false at the end or once a read has failed. A line
    // cut short by a failed read is not given.
    bool Next(std::string *line);
    bool failed() const { return failed_; }

private:
    bool TakeLine(std::string *line);

    ListBlockReader read_ = nullptr;
    void *source_ = nullptr;
    // Left unfilled until read into: zeroing it cost a start as much as
    // reading a short list.
    std::unique_ptr<char[]> block_;
    size_t size_ = 0;
    size_t at_ = 0, filled_ = 0;
    bool ended_ = false, failed_ = false, first_ = true;
};

#endif
