// Digest <-> hexadecimal text for test output and expectations, written
// independently of the library's own parse.
#ifndef ZELKO_TESTS_DIGEST_TEXT_H
#define ZELKO_TESTS_DIGEST_TEXT_H

#include <string>

#include "md5/md5.h"
#include "vectors/digest_vectors.h"

inline std::string ToHex(const MD5Digest &digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest.bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

inline std::string MessageOf(const DigestVector &vector)
{
    std::string message;
    for (uint32_t i = 0; i < vector.repeat; i++)
        message += vector.message;
    return message;
}

#endif
