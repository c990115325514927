// Numbers as the windows show them, in the user's format: "20,000 files",
// "4.70 GB" in English, "20.000" and "4,70" in German. The format is the
// user's, read once at start (main.cpp); by default ',' and '.'.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_NUMBER_TEXT_H
#define ZELKO_HOSTS_ZELKO_VERIFY_NUMBER_TEXT_H

#include <stdint.h>

#include <string>

struct NumberFormat {
    std::wstring thousands = L","; // between groups of three digits
    std::wstring decimal = L".";
};

void UseNumberFormat(const NumberFormat &format);

// A count: "7", "20,000".
std::wstring CountText(uint64_t count);

// value rounded to `decimals` places: "84.0", "4.70".
std::wstring DecimalText(double value, int decimals);

#endif
