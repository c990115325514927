// The lines of a check list, from text held whole and from the same text
// arriving in blocks of every size, cut anywhere: a line feed, a byte-order
// mark or a carriage return split between two reads changes nothing.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <ostream>

#include <string>
#include <vector>

#include "list_text.h"

namespace {

using namespace std::string_literals;

struct ListTextCase {
    const char *name;
    std::string text;
    std::vector<std::string> lines;
};

// By its name: GoogleTest would otherwise print the record's bytes, padding
// and all, which memcheck rightly calls uninitialised.
void PrintTo(const ListTextCase &listCase, std::ostream *out) { *out << listCase.name; }

const ListTextCase ListTextCases[] = {
    {"Empty", "", {}},
    {"OneLineWithoutFeed", "a", {"a"}},
    {"OneLineWithFeed", "a\n", {"a"}},
    {"BlankLinesKept", "\n\na\n\n", {"", "", "a", ""}},
    {"CarriageReturnsLeftForTheParser", "a\r\nb\r\r\n\r", {"a\r", "b\r\r", "\r"}},
    {"NulBytesKept", "a\0b\n\0\n"s, {"a\0b"s, "\0"s}},
    {"ByteOrderMarkOpeningTheList", "\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b\n", {"a", "\xEF\xBB\xBF" "b"}},
    {"ByteOrderMarkAlone", "\xEF\xBB\xBF", {""}},
    {"PartOfAByteOrderMark", "\xEF\xBB" "a\n", {"\xEF\xBB" "a"}},
    {"LongerThanABlock", std::string(200000, 'x') + "\ny", {std::string(200000, 'x'), "y"}},
};

// Hands out the text `step` bytes at a time, then the end or a failure.
struct Blocks {
    std::string text;
    size_t step, at = 0;
    bool failAtEnd = false;
};

ptrdiff_t ReadBlocks(void *object, char *buffer, size_t size)
{
    Blocks *blocks = static_cast<Blocks *>(object);
    size_t count = std::min({size, blocks->step, blocks->text.size() - blocks->at});
    if (count == 0)
        return blocks->failAtEnd ? -1 : 0;
    memcpy(buffer, blocks->text.data() + blocks->at, count);
    blocks->at += count;
    return static_cast<ptrdiff_t>(count);
}

std::vector<std::string> AllLines(ListLines *lines)
{
    std::vector<std::string> all;
    std::string line;
    while (lines->Next(&line))
        all.push_back(line);
    return all;
}

class ListTextTest : public testing::TestWithParam<ListTextCase> {};

TEST_P(ListTextTest, HeldWhole)
{
    ListLines lines(GetParam().text);
    EXPECT_EQ(AllLines(&lines), GetParam().lines);
    EXPECT_FALSE(lines.failed());
    std::string line = "stale";
    EXPECT_FALSE(lines.Next(&line)) << "asked again at the end";
    EXPECT_EQ(line, "");
}

TEST_P(ListTextTest, InBlocksOfEverySize)
{
    for (size_t step : {1, 2, 3, 4, 5, 7, 65535, 65536, 1 << 20}) {
        Blocks blocks{GetParam().text, step};
        ListLines lines(ReadBlocks, &blocks);
        EXPECT_EQ(AllLines(&lines), GetParam().lines) << "blocks of " << step;
        EXPECT_FALSE(lines.failed());
    }
}

// A failed read ends the list: the line it cut short is not given.
TEST_P(ListTextTest, ReadFailingAtTheEnd)
{
    std::vector<std::string> whole = GetParam().lines;
    const std::string &text = GetParam().text;
    if (!text.empty() && text.back() != '\n')
        whole.pop_back();
    Blocks blocks{text, 3, 0, true};
    ListLines lines(ReadBlocks, &blocks);
    EXPECT_EQ(AllLines(&lines), whole);
    EXPECT_TRUE(lines.failed());
}

INSTANTIATE_TEST_SUITE_P(Lists, ListTextTest, testing::ValuesIn(ListTextCases),
                         [](const testing::TestParamInfo<ListTextCase> &info) { return info.param.name; });

} // namespace
