/*
 * Builds digits by integer arithmetic and inserts the separators held in one shared format.
 */
#include "number_text.h"

#include <math.h>

namespace {

NumberFormat &Format()
{
    static NumberFormat format;
    return format;
}

} // namespace

void UseNumberFormat(const NumberFormat &format)
{
    Format() = format;
}

std::wstring CountText(uint64_t count)
{
    const std::wstring digits = std::to_wstring(count);
    std::wstring text;
    for (size_t i = 0; i < digits.size(); i++) {
        // Counts digits left: 20000 breaks at i = 2; i > 0 spares "200" a leading separator.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += Format().thousands;
        text += digits[i];
    }
    return text;
}

std::wstring DecimalText(double value, int decimals)
{
    uint64_t scale = 1;
    for (int i = 0; i < decimals; i++)
        scale *= 10;
    // Rounding before the split lets a carry reach the whole part: 9.996 to two places gives 1000,
    // "10.00".
    const uint64_t scaled = static_cast<uint64_t>(llround(value * static_cast<double>(scale)));
    std::wstring text = CountText(scaled / scale);
    if (decimals > 0) {
        std::wstring fraction = std::to_wstring(scaled % scale);
        // Restores leading zeros: 4.05 leaves remainder 5, padded to "05".
        fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), L'0');
        text += Format().decimal + fraction;
    }
    return text;
}
