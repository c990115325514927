/*
 * Cuts a list into lines from one block, which either holds the whole text from the start or is
 * refilled through the reader once its bytes run out. Next clears the caller's string and TakeLine
 * appends to it, so a line that spans blocks is joined there.
 */
#include "list_text.h"

#include <string.h>

namespace {

const char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t BlockSize = 1 << 16;

} // namespace

ListLines::ListLines(const std::string &text)
    : block_(new char[text.size()]), size_(text.size()), filled_(text.size()), ended_(true)
{
    memcpy(block_.get(), text.data(), text.size());
}

ListLines::ListLines(ListBlockReader read, void *source)
    : read_(read), source_(source), block_(new char[BlockSize]), size_(BlockSize)
{
}

bool ListLines::Next(std::string *line)
{
    line->clear();
    const bool found = TakeLine(line);
    // A first line shorter than three bytes compares unequal, so it is left whole.
    if (found && first_ && line->compare(0, 3, ByteOrderMark) == 0)
        line->erase(0, 3);
    first_ = false;
    return found;
}

bool ListLines::TakeLine(std::string *line)
{
    for (;;) {
        const char *start = block_.get() + at_, *end = block_.get() + filled_;
        const char *feed =
            start != end ? static_cast<const char *>(memchr(start, '\n', static_cast<size_t>(end - start))) : nullptr;
        if (feed != nullptr) {
            line->append(start, feed);
            at_ += static_cast<size_t>(feed - start) + 1;
            return true;
        }
        // No line feed is left: "ab" is kept here, and "c\n" in the next block completes "abc".
        line->append(start, end);
        at_ = filled_ = 0;
        if (ended_)
            return !line->empty();
        const ptrdiff_t got = read_(source_, block_.get(), size_);
        if (got <= 0) {
            ended_ = true;
            failed_ = got < 0;
            return !failed_ && !line->empty();
        }
        filled_ = static_cast<size_t>(got);
    }
}
