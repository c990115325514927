// The bytes that every engine benchmark hashes: not all zeros, and the same
// in every run and build.
#ifndef ZELKO_BENCH_PATTERN_H
#define ZELKO_BENCH_PATTERN_H

#include <stdint.h>

#include <vector>

inline std::vector<unsigned char> PatternBytes(size_t size)
{
    std::vector<unsigned char> bytes(size);
    uint32_t state = 2463534242u; // xorshift32
    for (unsigned char &byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<unsigned char>(state);
    }
    return bytes;
}

#endif
