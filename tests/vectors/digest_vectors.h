// Messages with known MD5 digests, shared by every test that checks digests.
#ifndef ZELKO_TESTS_DIGEST_VECTORS_H
#define ZELKO_TESTS_DIGEST_VECTORS_H

#include <stdint.h>

#include <ostream>

struct DigestVector {
    const char *name;    // names the case in test output
    const char *message; // the message is this text repeated...
    uint32_t repeat;     // ...this many times
    const char *digest;  // 32 lower-case hexadecimal digits
};

// Names the case in the output of a failing parameterised test.
inline void PrintTo(const DigestVector &vector, std::ostream *out)
{
    *out << vector.name;
}

// RFC 1321, appendix A.5.
inline constexpr DigestVector Rfc1321Vectors[] = {
    {"empty", "", 1, "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "a", 1, "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "abc", 1, "900150983cd24fb0d6963f7d28e17f72"},
    {"message_digest", "message digest", 1, "f96b697d7cb7938d525a2f31aaf161d0"},
    {"alphabet", "abcdefghijklmnopqrstuvwxyz", 1, "c3fcd3d76192e4007dfb496cca67e13b"},
    {"alphanumeric", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1,
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"digits", "1234567890", 8, "57edf4a22be3c955ac49da2e2107b67a"},
};

// Runs of "a" whose lengths sit on either side of the padding boundaries
// (55/56 and 119/120 bytes: one block more of padding) and of whole blocks.
// Digests by md5sum: head -c N /dev/zero | tr '\0' a | md5sum
inline constexpr DigestVector PaddingBoundaryVectors[] = {
    {"a55", "a", 55, "ef1772b6dff9a122358552954ad0df65"},
    {"a56", "a", 56, "3b0c8ac703f828b04c6c197006d17218"},
    {"a63", "a", 63, "b06521f39153d618550606be297466d5"},
    {"a64", "a", 64, "014842d480b571495a4a0363793f7367"},
    {"a119", "a", 119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
    {"a120", "a", 120, "5f61c0ccad4cac44c75ff505e1f1e537"},
    {"a1000", "a", 1000, "cabe45dcc9ae5b66ba86600cca6b8ba8"},
};

// 2^29 zero bytes: the message at which the low word of the bit count wraps.
// head -c 536870912 /dev/zero | md5sum
inline constexpr const char *ZeroBytes2Pow29Digest = "aa559b4e3523a6c931f08f4df52d58f2";

#endif
