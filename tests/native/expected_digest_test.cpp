/*
 * Pins down how hexadecimal text becomes digest bytes, malformed text included. Parsing has no
 * error result here: a table pairs each text with the 16 bytes it must give, and ToHex turns the
 * parsed digest back into text for the comparison. A second table checks the number reader
 * TextToInt on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "digest_text.h"
#include "verify/expected_digest.h"

namespace {

struct ParseCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    const char *text; // may be null
    // Must be in lower case, because ToHex writes lower-case digits and the comparison is exact.
    const char *bytes; // the 16 bytes expected, as hexadecimal
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// struct's raw bytes.
void PrintTo(const ParseCase &value, std::ostream *out)
{
    *out << value.name;
}


constexpr const char *Empty = "d41d8cd98f00b204e9800998ecf8427e";

// Characters are taken two at a time, and a bad pair does not shift the later ones. A digit before
// an invalid character counts alone, so "1x" gives 01, while "x1" gives 00. A leading space
// therefore moves every pair by one: " d", "41", "d8" give 00, 41, d8. Only the first 32
// characters matter, and missing ones leave zero bits.
const ParseCase ParseCases[] = {
    {"null", nullptr, "00000000000000000000000000000000"},
    {"empty", "", "00000000000000000000000000000000"},
    {"lower_case", "d41d8cd98f00b204e9800998ecf8427e", Empty},
    {"upper_case", "D41D8CD98F00B204E9800998ECF8427E", Empty},
    {"mixed_case", "D41d8Cd98F00b204E9800998eCF8427e", Empty},
    {"all_ff", "ffffffffffffffffffffffffffffffff", "ffffffffffffffffffffffffffffffff"},
    {"trailing_line_end", "d41d8cd98f00b204e9800998ecf8427e\r\n", Empty},
    {"trailing_text", "d41d8cd98f00b204e9800998ecf8427e  file.iso", Empty},
    {"200_characters",
     "d41d8cd98f00b204e9800998ecf8427e"
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
     "012345678901234567890123456789012345678901234567890123456789012345678",
     Empty},
    {"31_characters_last_a_digit", "d41d8cd98f00b204e9800998ecf8427", "d41d8cd98f00b204e9800998ecf84207"},
    {"31_characters_last_no_digit", "d41d8cd98f00b204e9800998ecf842z", "d41d8cd98f00b204e9800998ecf84200"},
    {"30_characters", "d41d8cd98f00b204e9800998ecf842", "d41d8cd98f00b204e9800998ecf84200"},
    {"three_characters", "abc", "ab0c0000000000000000000000000000"},
    {"hex_prefix", "0xd41d8cd98f00b204e9800998ecf8427e", "00d41d8cd98f00b204e9800998ecf842"},
    {"leading_space", " d41d8cd98f00b204e9800998ecf8427e", "0041d8cd98f00b204e9800998ecf8427"},
    {"spaced_pairs", "d4 1d 8c", "d4000d8c000000000000000000000000"},
    {"digit_then_invalid", "1x1g1 1+1-1$3Z", "01010101010103000000000000000000"},
    {"invalid_then_digit", "x1X1$1 1+1-1g1", "00000000000000000000000000000000"},
    {"bytes_above_127", "\xe4\x31" "4\xe4" "\xff\xff", "00040000000000000000000000000000"},
};

class ParseExpectedDigestCase : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseExpectedDigestCase, GivesTheBytesOfItsPairs)
{
    EXPECT_EQ(ToHex(ParseExpectedDigest(GetParam().text)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseExpectedDigestCase, testing::ValuesIn(ParseCases),
                         [](const testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

// Without "$" the result is 0, as for "12". Reading stops at the first invalid character, and the
// minus is then lost: "-$10" is -16 but "-$1g" is 1. Eight digits fill all 32 bits, so "$FFFFFFFF"
// is -1.
TEST(TextToInt, ReadsBlanksSignDollarAndHexDigits)
{
    const struct {
        const char *text;
        int32_t value;
    } cases[] = {
        {"$ff", 255},    {"$FF", 255},    {"$0", 0},         {"$", 0},   {"$g", 0},
        {"$1g", 1},      {"  $1a", 26},   {"-$10", -16},     {"+$a", 10}, {"-$1g", 1},
        {"- $1", 0},     {"$-1", 0},      {"12", 0},         {"", 0},    {"$FFFFFFFF", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
