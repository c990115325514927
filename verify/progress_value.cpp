#include "progress_value.h"

// requested * 1000 can need 73 bits, more than 64-bit arithmetic holds (and
// i686 has nothing wider), so the product is never formed. Instead the quotient and
// remainder of m * requested by size are carried while m runs through the
// bits of 1000 from the top (m doubles, then grows by one where the bit is
// set). The remainder stays below size, so every sum stays below
// 2 * size < 2^64, and no division is needed.
int32_t PerMilleRequested(int64_t requested, int64_t size)
{
    if (size == 0)
        return static_cast<int32_t>(ProgressScale);
    const uint64_t divisor = static_cast<uint64_t>(size);
    const uint64_t part = static_cast<uint64_t>(requested);
    uint32_t quotient = 0;
    uint64_t remainder = 0;
    for (int bit = 31 - __builtin_clz(ProgressScale); bit >= 0; bit--) {
        quotient <<= 1;
        remainder <<= 1;
        if (remainder >= divisor) {
            quotient++;
            remainder -= divisor;
        }
        if ((ProgressScale >> bit) & 1) {
            remainder += part;
            if (remainder >= divisor) {
                quotient++;
                remainder -= divisor;
            }
        }
    }
    return static_cast<int32_t>(quotient);
}
