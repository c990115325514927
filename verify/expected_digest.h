// The expected digest as the host writes it: 32 hexadecimal digits, two for
// each byte, high digit first. The parse refuses no text.
#ifndef ZELKO_VERIFY_EXPECTED_DIGEST_H
#define ZELKO_VERIFY_EXPECTED_DIGEST_H

#include <stdint.h>

#include "md5/md5.h"

// Byte i comes from characters 2i+1 and 2i+2 (counted from 1), as far as the
// text reaches; a pair that is not two hexadecimal digits yields the value of
// its leading digits (0 if none). A null address reads as the empty text.
MD5Digest ParseExpectedDigest(const char *ExpectedText);

// Reads optional spaces, an optional sign directly before a "$", then
// hexadecimal digits up to the first other character. A conversion that stops
// at an invalid character gives the digits read so far, unsigned; a text
// without the "$" gives 0. Arithmetic wraps modulo 2^32.
int32_t TextToInt(const char *text);

#endif
