// Exact decimal conversion: a fast path for what a double holds exactly, strtod for the rest.
#include "scene/NumberConversion.h"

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

double convertFloat(const char* text) {
    const char* p = text;
    while (isSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Hex forms go to strtod.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return std::strtod(text, nullptr);

    uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    bool anyDigit = false;
    while (*p == '0') {
        ++p;
        anyDigit = true;
    }
    while (isDigit(*p)) {
        if (digits == mantissaDigitLimit) return std::strtod(text, nullptr);
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
        ++digits;
        anyDigit = true;
        ++p;
    }
    if (*p == '.') {
        ++p;
        if (digits == 0) {
            while (*p == '0') {
                ++p;
                --exponent;
                anyDigit = true;
            }
        }
        while (isDigit(*p)) {
            if (digits == mantissaDigitLimit) return std::strtod(text, nullptr);
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
            ++digits;
            --exponent;
            anyDigit = true;
            ++p;
        }
    }
    // No digit at all: inf, nan, or no number; strtod knows them all.
    if (!anyDigit) return std::strtod(text, nullptr);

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

int32_t convertInt(const char* text) {
    const char* p = text;
    while (isSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t value = 0;
    bool overflow = false;
    while (isDigit(*p)) {
        uint64_t digit = static_cast<uint64_t>(*p - '0');
        if (!overflow && value > (limit - digit) / 10) overflow = true;
        if (!overflow) value = value * 10 + digit;
        ++p;
    }
    if (overflow) value = limit;
    uint64_t asLong = negative ? 0 - value : value;
    // atoi hands strtol's long to an int: the low 32 bits.
    return static_cast<int32_t>(static_cast<uint32_t>(asLong));
}

int32_t convertIntPiece(const char* text, int length) {
    char piece[16];
    int taken = 0;
    while (taken < length && taken < static_cast<int>(sizeof piece) - 1 && text[taken] != '\0') {
        piece[taken] = text[taken];
        ++taken;
    }
    piece[taken] = '\0';
    return convertInt(piece);
}
