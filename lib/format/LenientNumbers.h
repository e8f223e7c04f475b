// Number conversion with exactly the results of the C library's atof and atoi,
// at a fraction of their cost for the plain decimals of catalogue files.
#pragma once

#include <cstdint>

// The double atof(text) returns, bit for bit: leading white space, a sign,
// partial numbers ("12abc" is 12), exponents, hex, inf and nan forms; 0 without a number.
double lenientAtof(const char* text);

// The int atoi(text) returns on this platform: strtol's value (saturated to the
// long range) cut to 32 bits.
int32_t lenientAtoi(const char* text);

// atoi applied to the first length characters of text alone (fewer if text ends sooner).
int32_t lenientAtoiPiece(const char* text, int length);
