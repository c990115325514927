// What each row of the list window shows for the kit's result of its file,
// and the order of the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_rows.h"

namespace {

// Checks the pure functions behind the list window's rows: the words, tone and log name for a
// row's state, and the order in which rows are shown. A row's state pairs a stage with a file
// result, and the short names defined at the top build the states that both tables use. The
// ordering cases give the facts of each row in list order and expect back a vector of indexes into
// that list, so hidden rows are simply absent from it.
constexpr RowState Waiting = {RowStage::Waiting, FileState::Unreadable};
constexpr RowState Verifying = {RowStage::Verifying, FileState::Unreadable};
// The result counts only at this stage. The waiting and verifying states above carry Unreadable as
// a filler, and their rows are still expected in the plain tone.
constexpr RowState Ended(FileState state)
{
    return {RowStage::Ended, state};
}

struct RowCase {
    const char *name;
    RowState row;
    // Thousandths read so far; 0 is real progress and shows as 0.0 %, while -1 shows no figure at
    // all.
    int32_t perMille;
    const wchar_t *words;
    Tone tone;
    const char *logName;
};

const RowCase RowCases[] = {
    {"Waiting", Waiting, -1, L"Pending", Tone::Plain, "pending"},
    {"VerifyingBeforeItsFirstProgress", Verifying, -1, L"Verifying", Tone::Plain, "verifying"},
    {"VerifyingPartWay", Verifying, 427, L"Verifying  42.7 %", Tone::Plain, "verifying"},
    {"VerifyingAtTheStart", Verifying, 0, L"Verifying  0.0 %", Tone::Plain, "verifying"},
    {"Ok", Ended(FileState::Matches), 1000, L"OK", Tone::Verified, "ok"},
    {"DoesNotMatch", Ended(FileState::DoesNotMatch), 1000, L"Does not match", Tone::Mismatch, "does-not-match"},
    {"CouldNotBeReadWithItsReason", Ended(FileState::Unreadable), 250, L"Could not be read: Access is denied.",
     Tone::Unreadable, "could-not-be-read"},
    {"NotInTheFolderInGrey", Ended(FileState::Missing), -1, L"Not in this folder", Tone::Grey, "missing"},
    {"CancelledInGrey", Ended(FileState::Stopped), 500, L"Cancelled", Tone::Grey, "cancelled"},
};

class Row : public testing::TestWithParam<RowCase> {};

TEST_P(Row, WordsToneAndLogName)
{
    const RowCase &c = GetParam();
    // The same reason goes in for every row, which also proves that rows other than the unreadable
    // one leave it out.
    EXPECT_EQ(RowWords(c.row, c.perMille, L"Access is denied."), c.words);
    EXPECT_EQ(RowTone(c.row), c.tone);
    // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(RowLogName(c.row), c.logName);
}

INSTANTIATE_TEST_SUITE_P(States, Row, testing::ValuesIn(RowCases),
                         [](const testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

struct OrderCase {
    const char *name;
    std::vector<RowFacts> files;
    RowSort sort;
    std::vector<size_t> order;
};

// The third field, which hides absent files, is left out here and so is false.
const RowSort ByStatus = {RowKey::Status, false};

// By status the order runs from mismatch through unreadable, cancelled, verifying and waiting to
// OK and then absent, giving 6, 4, 1, 3, 5, 0, 2. Reversing turns the ranks round but not the
// ties: 0, 2, 1 becomes 1, 0, 2 and not 1, 2, 0. A missing file has size -1 and so sorts below an
// empty one.
const OrderCase OrderCases[] = {
    {"ListOrderWhileWaiting", {{Waiting, L"c", 1}, {Waiting, L"a", 2}, {Waiting, L"b", 3}}, ByStatus, {0, 1, 2}},
    {"WorstFirstThenOkThenAbsent",
     {{Ended(FileState::Matches), L"a", 1}, {Ended(FileState::Stopped), L"b", 1}, {Ended(FileState::Missing), L"c", -1},
      {Verifying, L"d", 1}, {Ended(FileState::Unreadable), L"e", 1}, {Waiting, L"f", 1},
      {Ended(FileState::DoesNotMatch), L"g", 1}},
     ByStatus, {6, 4, 1, 3, 5, 0, 2}},
    {"ListOrderWithinAResult",
     {{Ended(FileState::DoesNotMatch), L"a", 1}, {Ended(FileState::Matches), L"b", 1},
      {Ended(FileState::DoesNotMatch), L"c", 1}, {Ended(FileState::Matches), L"d", 1}},
     ByStatus, {0, 2, 1, 3}},
    {"StatusReversedKeepsListOrderWithin",
     {{Ended(FileState::DoesNotMatch), L"a", 1}, {Ended(FileState::Matches), L"b", 1},
      {Ended(FileState::DoesNotMatch), L"c", 1}},
     {RowKey::Status, true}, {1, 0, 2}},
    {"NamesWithoutCase",
     {{Waiting, L"beta.iso", 1}, {Waiting, L"Alpha.iso", 1}, {Waiting, L"docs/Zeta.txt", 1}, {Waiting, L"alpha.bin", 1}},
     {RowKey::Name, false}, {3, 1, 0, 2}},
    {"NamesDescending", {{Waiting, L"b", 1}, {Waiting, L"a", 1}, {Waiting, L"c", 1}}, {RowKey::Name, true}, {2, 0, 1}},
    {"SizesWithTheAbsentSmallest",
     {{Waiting, L"a", 4096}, {Waiting, L"b", -1}, {Waiting, L"c", 0}, {Waiting, L"d", 1}}, {RowKey::Size, false},
     {1, 2, 3, 0}},
    {"SizesDescendingTiesInListOrder", {{Waiting, L"a", 5}, {Waiting, L"b", 9}, {Waiting, L"c", 5}},
     {RowKey::Size, true}, {1, 0, 2}},
    {"AbsentHidden",
     {{Ended(FileState::Missing), L"a", -1}, {Ended(FileState::Matches), L"b", 1}, {Ended(FileState::Missing), L"c", -1},
      {Ended(FileState::DoesNotMatch), L"d", 1}},
     {RowKey::Name, false, true}, {1, 3}},
    {"NoRows", {}, ByStatus, {}},
};

class Order : public testing::TestWithParam<OrderCase> {};

TEST_P(Order, ByColumnAndDirection)
{
    EXPECT_EQ(RowOrder(GetParam().files, GetParam().sort), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Rows, Order, testing::ValuesIn(OrderCases),
                         [](const testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

} // namespace
