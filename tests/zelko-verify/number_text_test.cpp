// Counts and sizes in the user's number format.
#include <gtest/gtest.h>

#include <string>

#include "number_text.h"
#include "progress_text.h"

namespace {

// Checks that counts and byte sizes are written with the separators set through UseNumberFormat.
// That format is shared state, so each case sets its own before asking for text and the fixture
// puts the default back.
struct NumberCase {
    const char *name;
    const wchar_t *thousands, *decimal;
    uint64_t count;
    const wchar_t *countText;
    double bytes;
    const wchar_t *bytesText;
};

// KB and MB show one decimal and GB two, in steps of 1024: 88080384 / 1048576 is 84,0 MB. One byte
// short of 1023 KB rounds up to 1,023.0 KB.
const NumberCase NumberCases[] = {
    {"EnglishSmall", L",", L".", 7, L"7", 512, L"512 bytes"},
    {"EnglishThousands", L",", L".", 20000, L"20,000", 1000, L"1,000 bytes"},
    {"EnglishMillions", L",", L".", 1234567, L"1,234,567", 4.7 * 1024 * 1024 * 1024, L"4.70 GB"},
    {"GermanThousands", L".", L",", 20000, L"20.000", 88080384, L"84,0 MB"},
    {"FrenchNarrowSpace", L"\u202f", L",", 300000, L"300\u202f000", 1536, L"1,5 KB"},
    {"RoundsUp", L",", L".", 999, L"999", 1023.0 * 1024 - 1, L"1,023.0 KB"},
};

class Numbers : public testing::TestWithParam<NumberCase> {
protected:
    // Without this, later tests in the same program would run with the last case's separators.
    void TearDown() override { UseNumberFormat(NumberFormat()); }
};

TEST_P(Numbers, InTheUsersFormat)
{
    const NumberCase &c = GetParam();
    UseNumberFormat({c.thousands, c.decimal});
    EXPECT_EQ(CountText(c.count), c.countText);
    EXPECT_EQ(ByteCountText(c.bytes), c.bytesText);
}

INSTANTIATE_TEST_SUITE_P(Formats, Numbers, testing::ValuesIn(NumberCases),
                         [](const testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

} // namespace
