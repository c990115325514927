/*
 * Turns digest text into 16 bytes by handing TextToInt one pair of characters at a time behind a
 * $, so stray characters in a digest follow that function's rules.
 */
#include "expected_digest.h"

namespace {

// The digit's value, or -1 for any byte that is no ASCII hexadecimal digit.
int HexDigitValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

int32_t TextToInt(const char *text)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p == ' ')
        p++;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        p++;
    if (*p != '$')
        return 0;
    p++;

    uint32_t value = 0;
    for (; *p != '\0'; p++) {
        const int digit = HexDigitValue(*p);
        if (digit < 0)
            return static_cast<int32_t>(value); // stopped early: no sign applied
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // For example, -$10 gives -16, while -$1G stops at the G and gives 1.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

MD5Digest ParseExpectedDigest(const char *ExpectedText)
{
    const char *text = ExpectedText != nullptr ? ExpectedText : "";
    MD5Digest expected;
    for (int i = 0; i < 16; i++) {
        char pair[4] = {'$', '\0', '\0', '\0'};
        // Once the text has ended, pair stays a bare $ and the remaining bytes become 0, without a
        // read past the terminating zero. The characters 4G make $4G and so the byte 4.
        for (int k = 1; k <= 2 && *text != '\0'; k++)
            pair[k] = *text++;
        expected.bytes[i] = static_cast<unsigned char>(TextToInt(pair) & 0xFF);
    }
    return expected;
}
