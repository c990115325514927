// The MD5 block transform of RFC 1321 section 3.4: 64 straight-line steps,
// each with its message word, shift and additive constant written in place.
#include "md5_transform.h"

namespace {

constexpr int S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr int S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr int S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr int S41 = 6, S42 = 10, S43 = 15, S44 = 21;

inline uint32_t ROTATE_LEFT(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// In every step the new a depends on b only through the round function, so
// each step first adds what is already known (a, the message word, the
// constant) and lets b join as late as possible: b's path to the next step is
// then the round function, one add, the rotation and the final add.

// F(b, c, d) = (b & c) | (~b & d), written as d ^ (b & (c ^ d)): the two are
// equal bit by bit (b selects c or d), and c ^ d is ready before b is.
inline void FF(uint32_t &a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = b + ROTATE_LEFT(a + x + ac + (d ^ (b & (c ^ d))), s);
}

// G(b, c, d) = (b & d) | (c & ~d), written as (c & ~d) + (b & d): the two
// terms never share a bit, so OR equals ADD, and the term without b can be
// added to a before b is ready.
inline void GG(uint32_t &a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = b + ROTATE_LEFT(a + x + ac + (c & ~d) + (b & d), s);
}

// H(b, c, d) = b ^ c ^ d; c ^ d is ready before b is.
inline void HH(uint32_t &a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = b + ROTATE_LEFT(a + x + ac + (b ^ (c ^ d)), s);
}

// I(b, c, d) = c ^ (b | ~d); ~d is ready before b is.
inline void II(uint32_t &a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = b + ROTATE_LEFT(a + x + ac + (c ^ (b | ~d)), s);
}

} // namespace

// The chaining words stay in registers from one block to the next: a round
// trip through state[] would put a store and a load on the dependency chain
// of every block.
void MD5TransformBlocks(uint32_t state[4], const unsigned char *blocks, uint32_t count)
{
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t x[16];
    for (uint32_t n = 0; n < count; n++) {
        const uint32_t aa = a, bb = b, cc = c, dd = d;
        Decode(x, blocks + 64 * static_cast<uintptr_t>(n), 64);

        // Round 1
        FF(a, b, c, d, x[ 0], S11, 0xd76aa478); //  1
        FF(d, a, b, c, x[ 1], S12, 0xe8c7b756); //  2
        FF(c, d, a, b, x[ 2], S13, 0x242070db); //  3
        FF(b, c, d, a, x[ 3], S14, 0xc1bdceee); //  4
        FF(a, b, c, d, x[ 4], S11, 0xf57c0faf); //  5
        FF(d, a, b, c, x[ 5], S12, 0x4787c62a); //  6
        FF(c, d, a, b, x[ 6], S13, 0xa8304613); //  7
        FF(b, c, d, a, x[ 7], S14, 0xfd469501); //  8
        FF(a, b, c, d, x[ 8], S11, 0x698098d8); //  9
        FF(d, a, b, c, x[ 9], S12, 0x8b44f7af); // 10
        FF(c, d, a, b, x[10], S13, 0xffff5bb1); // 11
        FF(b, c, d, a, x[11], S14, 0x895cd7be); // 12
        FF(a, b, c, d, x[12], S11, 0x6b901122); // 13
        FF(d, a, b, c, x[13], S12, 0xfd987193); // 14
        FF(c, d, a, b, x[14], S13, 0xa679438e); // 15
        FF(b, c, d, a, x[15], S14, 0x49b40821); // 16

        // Round 2
        GG(a, b, c, d, x[ 1], S21, 0xf61e2562); // 17
        GG(d, a, b, c, x[ 6], S22, 0xc040b340); // 18
        GG(c, d, a, b, x[11], S23, 0x265e5a51); // 19
        GG(b, c, d, a, x[ 0], S24, 0xe9b6c7aa); // 20
        GG(a, b, c, d, x[ 5], S21, 0xd62f105d); // 21
        GG(d, a, b, c, x[10], S22, 0x02441453); // 22
        GG(c, d, a, b, x[15], S23, 0xd8a1e681); // 23
        GG(b, c, d, a, x[ 4], S24, 0xe7d3fbc8); // 24
        GG(a, b, c, d, x[ 9], S21, 0x21e1cde6); // 25
        GG(d, a, b, c, x[14], S22, 0xc33707d6); // 26
        GG(c, d, a, b, x[ 3], S23, 0xf4d50d87); // 27
        GG(b, c, d, a, x[ 8], S24, 0x455a14ed); // 28
        GG(a, b, c, d, x[13], S21, 0xa9e3e905); // 29
        GG(d, a, b, c, x[ 2], S22, 0xfcefa3f8); // 30
        GG(c, d, a, b, x[ 7], S23, 0x676f02d9); // 31
        GG(b, c, d, a, x[12], S24, 0x8d2a4c8a); // 32

        // Round 3
        HH(a, b, c, d, x[ 5], S31, 0xfffa3942); // 33
        HH(d, a, b, c, x[ 8], S32, 0x8771f681); // 34
        HH(c, d, a, b, x[11], S33, 0x6d9d6122); // 35
        HH(b, c, d, a, x[14], S34, 0xfde5380c); // 36
        HH(a, b, c, d, x[ 1], S31, 0xa4beea44); // 37
        HH(d, a, b, c, x[ 4], S32, 0x4bdecfa9); // 38
        HH(c, d, a, b, x[ 7], S33, 0xf6bb4b60); // 39
        HH(b, c, d, a, x[10], S34, 0xbebfbc70); // 40
        HH(a, b, c, d, x[13], S31, 0x289b7ec6); // 41
        HH(d, a, b, c, x[ 0], S32, 0xeaa127fa); // 42
        HH(c, d, a, b, x[ 3], S33, 0xd4ef3085); // 43
        HH(b, c, d, a, x[ 6], S34, 0x04881d05); // 44
        HH(a, b, c, d, x[ 9], S31, 0xd9d4d039); // 45
        HH(d, a, b, c, x[12], S32, 0xe6db99e5); // 46
        HH(c, d, a, b, x[15], S33, 0x1fa27cf8); // 47
        HH(b, c, d, a, x[ 2], S34, 0xc4ac5665); // 48

        // Round 4
        II(a, b, c, d, x[ 0], S41, 0xf4292244); // 49
        II(d, a, b, c, x[ 7], S42, 0x432aff97); // 50
        II(c, d, a, b, x[14], S43, 0xab9423a7); // 51
        II(b, c, d, a, x[ 5], S44, 0xfc93a039); // 52
        II(a, b, c, d, x[12], S41, 0x655b59c3); // 53
        II(d, a, b, c, x[ 3], S42, 0x8f0ccc92); // 54
        II(c, d, a, b, x[10], S43, 0xffeff47d); // 55
        II(b, c, d, a, x[ 1], S44, 0x85845dd1); // 56
        II(a, b, c, d, x[ 8], S41, 0x6fa87e4f); // 57
        II(d, a, b, c, x[15], S42, 0xfe2ce6e0); // 58
        II(c, d, a, b, x[ 6], S43, 0xa3014314); // 59
        II(b, c, d, a, x[13], S44, 0x4e0811a1); // 60
        II(a, b, c, d, x[ 4], S41, 0xf7537e82); // 61
        II(d, a, b, c, x[11], S42, 0xbd3af235); // 62
        II(c, d, a, b, x[ 2], S43, 0x2ad7d2bb); // 63
        II(b, c, d, a, x[ 9], S44, 0xeb86d391); // 64

        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }

    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
    // Each block overwrites all 16 words, so one clearing after the last
    // block leaves no message word behind.
    ClearBytes(x, sizeof x);
}

void MD5Transform(uint32_t state[4], const unsigned char block[64])
{
    MD5TransformBlocks(state, block, 1);
}

void ClearBytes(void *block, uint32_t size)
{
    __builtin_memset(block, 0, size);
    // The block is about to go out of use; the empty asm claims to read it,
    // so the fill cannot be removed as a dead store.
    __asm__ __volatile__("" : : "r"(block) : "memory");
}
