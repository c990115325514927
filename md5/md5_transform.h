// The engine's internals, shared by its files and its tests.
#ifndef ZELKO_MD5_MD5_TRANSFORM_H
#define ZELKO_MD5_MD5_TRANSFORM_H

#include <stdint.h>

// Hashes one 64-byte block into the four chaining words.
void MD5Transform(uint32_t state[4], const unsigned char block[64]);
// Hashes count consecutive blocks, as count calls of MD5Transform would.
void MD5TransformBlocks(uint32_t state[4], const unsigned char *blocks, uint32_t count);

// The only byte-order code: little-endian, byte by byte, so the digest does
// not depend on the processor's byte order; compilers turn each group of
// four into one load or store where the processor allows. len is a multiple
// of 4. Inline, so that the block loop has no call in it.
inline void Encode(unsigned char *output, const uint32_t *input, uint32_t len)
{
    for (uint32_t i = 0, j = 0; j < len; i++, j += 4) {
        output[j] = static_cast<unsigned char>(input[i]);
        output[j + 1] = static_cast<unsigned char>(input[i] >> 8);
        output[j + 2] = static_cast<unsigned char>(input[i] >> 16);
        output[j + 3] = static_cast<unsigned char>(input[i] >> 24);
    }
}

inline void Decode(uint32_t *output, const unsigned char *input, uint32_t len)
{
    for (uint32_t i = 0, j = 0; j < len; i++, j += 4) {
        output[i] = static_cast<uint32_t>(input[j]) | static_cast<uint32_t>(input[j + 1]) << 8 |
                    static_cast<uint32_t>(input[j + 2]) << 16 | static_cast<uint32_t>(input[j + 3]) << 24;
    }
}

// Sets size bytes to zero in a way the compiler may not drop as a dead store.
void ClearBytes(void *block, uint32_t size);

#endif
