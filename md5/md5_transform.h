// The engine's internals, shared by its files and its tests.
#ifndef ZELKO_MD5_MD5_TRANSFORM_H
#define ZELKO_MD5_MD5_TRANSFORM_H

#include <stdint.h>

// Hashes one 64-byte block into the four chaining words.
void MD5Transform(uint32_t state[4], const unsigned char block[64]);

// The only byte-order code: little-endian, byte by byte, so the digest does
// not depend on the processor's byte order. len is a multiple of 4.
void Encode(unsigned char *output, const uint32_t *input, uint32_t len);
void Decode(uint32_t *output, const unsigned char *input, uint32_t len);

// Sets size bytes to zero in a way the compiler may not drop as a dead store.
void ClearBytes(void *block, uint32_t size);

#endif
