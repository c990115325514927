// ParseExpectedDigest against a second statement of its rule, written from
// the rule and not from the code: byte i is the value of the hexadecimal
// digits that begin characters 2i+1 and 2i+2 of the text, 0 when none do.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "verify/expected_digest.h"

namespace {

int Hex(unsigned char c)
{
    static const char lower[] = "0123456789abcdef", upper[] = "0123456789ABCDEF";
    for (int value = 0; value < 16; value++) {
        if (c == static_cast<unsigned char>(lower[value]) || c == static_cast<unsigned char>(upper[value]))
            return value;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size); // may hold zero bytes
    const MD5Digest parsed = ParseExpectedDigest(text.c_str());

    const std::string seen = text.substr(0, text.find('\0'));
    for (size_t i = 0; i < 16; i++) {
        const int high = 2 * i < seen.size() ? Hex(static_cast<unsigned char>(seen[2 * i])) : -1;
        const int low = 2 * i + 1 < seen.size() ? Hex(static_cast<unsigned char>(seen[2 * i + 1])) : -1;
        const int expected = high < 0 ? 0 : low < 0 ? high : high * 16 + low;
        if (parsed.bytes[i] != expected)
            abort();
    }
    return 0;
}
