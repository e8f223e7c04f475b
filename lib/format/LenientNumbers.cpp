// Exact decimal conversion: a fast path for what a double holds exactly, strtod for the rest.
#include "format/LenientNumbers.h"

#include <cstdlib>
#include <cstring>

namespace {

// The characters isspace accepts in the C locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int largestExactPower = 22;
constexpr uint64_t largestExactMantissa = uint64_t{1} << 53;
constexpr int mantissaDigitLimit = 19;  // decimal digits that always fit in 64 bits

}  // namespace

double lenientAtof(const char* text) {
    const char* p = text;
    while (isSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Hex forms go to strtod.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return std::strtod(text, nullptr);

    // Digits accumulate unchecked; a mantissa too long for 64 bits is caught by
    // its digit count below and handed to strtod, so wrapping here is harmless.
    const char* numberStart = p;
    while (*p == '0') ++p;
    const char* significantStart = p;
    uint64_t mantissa = 0;
    while (isDigit(*p)) mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
    int digits = static_cast<int>(p - significantStart);
    int exponent = 0;
    bool anyDigit = p != numberStart;
    if (*p == '.') {
        ++p;
        const char* fractionStart = p;
        if (digits == 0) {
            while (*p == '0') ++p;
        }
        const char* fractionDigits = p;
        while (isDigit(*p)) mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
        digits += static_cast<int>(p - fractionDigits);
        exponent = -static_cast<int>(p - fractionStart);
        anyDigit = anyDigit || p != fractionStart;
    }
    // No digit at all: inf, nan, or no number; strtod knows them all.
    if (!anyDigit) return std::strtod(text, nullptr);
    if (digits > mantissaDigitLimit) return std::strtod(text, nullptr);

    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool exponentNegative = false;
        if (*q == '+' || *q == '-') {
            exponentNegative = *q == '-';
            ++q;
        }
        if (isDigit(*q)) {
            int written = 0;
            while (isDigit(*q)) {
                if (written < 100000) written = written * 10 + (*q - '0');
                ++q;
            }
            exponent += exponentNegative ? -written : written;
        }
    }
    if (mantissa == 0) return negative ? -0.0 : 0.0;
    // Both factors exact, so one correctly rounded operation gives strtod's result.
    if (mantissa > largestExactMantissa || exponent < -largestExactPower || exponent > largestExactPower) {
        return std::strtod(text, nullptr);
    }
    double value = static_cast<double>(mantissa);
    value = exponent < 0 ? value / exactPowersOfTen[-exponent] : value * exactPowersOfTen[exponent];
    return negative ? -value : value;
}

namespace {

// strtol's base-10 scan of the characters inRange admits, saturated to the long
// range, then cut to 32 bits as atoi hands it to an int.
template <typename InRange>
int32_t scanInt(const char* p, InRange inRange) {
    while (inRange(p) && isSpace(*p)) ++p;
    bool negative = false;
    if (inRange(p) && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* digitsStart = p;
    uint64_t value = 0;
    // Eighteen digits always fit; only longer numbers need the overflow test.
    while (inRange(p) && isDigit(*p) && p - digitsStart < 18) value = value * 10 + static_cast<uint64_t>(*p++ - '0');
    if (p - digitsStart == 18) {
        const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
        bool overflow = false;
        while (inRange(p) && isDigit(*p)) {
            uint64_t digit = static_cast<uint64_t>(*p++ - '0');
            if (!overflow && value > (limit - digit) / 10) overflow = true;
            if (!overflow) value = value * 10 + digit;
        }
        if (overflow) value = limit;
    }
    uint64_t asLong = negative ? 0 - value : value;
    return static_cast<int32_t>(static_cast<uint32_t>(asLong));
}

}  // namespace

int32_t lenientAtoi(const char* text) {
    // The terminating zero stops every scan, so no bound is needed.
    return scanInt(text, [](const char*) { return true; });
}

int32_t lenientAtoiPiece(const char* text, int length) {
    // Two plain digits, as in every well-formed HHMMSS.hh time, need no scan.
    if (length == 2 && isDigit(text[0]) && isDigit(text[1])) return (text[0] - '0') * 10 + (text[1] - '0');
    const char* end = text + (length > 0 ? strnlen(text, static_cast<size_t>(length)) : 0);
    return scanInt(text, [end](const char* p) { return p < end; });
}
