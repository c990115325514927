// MD5 message digest (RFC 1321) over a context that its caller owns, and the
// comparison of two digests. Names and shape follow RFC 1321's reference code.
#ifndef ZELKO_MD5_MD5_H
#define ZELKO_MD5_MD5_H

#include <stdint.h>

// The chaining words A, B, C, D, the message length in bits (low word first)
// and the bytes that wait for a complete block. 88 bytes, no padding.
struct MD5_CTX {
    uint32_t state[4];
    uint32_t count[2];
    unsigned char buffer[64];
};

// A, B, C, D in this order, each least significant byte first (RFC 1321 3.5).
struct MD5Digest {
    unsigned char bytes[16];
};

void MD5Init(MD5_CTX *context);
void MD5Update(MD5_CTX *context, const unsigned char *input, uint32_t inputLen);
// Writes the digest, then clears every byte of the context.
void MD5Final(MD5Digest *digest, MD5_CTX *context);

bool DigestsEqual(const MD5Digest &first, const MD5Digest &second);

#endif
