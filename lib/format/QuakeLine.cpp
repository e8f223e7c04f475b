// One quake line; coordinates with 4 decimals are about 10 m.
#include "format/QuakeLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace {

void twoDigits(char*& at, int value) {
    *at++ = static_cast<char>('0' + value / 10 % 10);
    *at++ = static_cast<char>('0' + value % 10);
}

// The value with that many decimals (at most 4) as printf's %.Nf writes it, or nullptr when
// it cannot say for sure: then the caller asks std::to_chars. The value is scaled to a count
// of its last decimal in a double; below 1e9 that product is off the exact one by less than
// 1e-7, so unless it lies within a millionth of a half (where the exact value, and printf's
// tie to even, could fall on the other side) it rounds to the count printf writes. The
// decimals are a constant here and the count fits 32 bits, so splitting it at the point
// takes multiplications rather than divisions, four times on every line.
template <int decimals>
char* fixedQuickly(char* at, char* end, double value) {
    static_assert(decimals >= 0 && decimals <= 4);
    constexpr uint32_t integerScales[] = {1, 10, 100, 1000, 10000};
    constexpr uint32_t integerScale = integerScales[decimals];
    const double magnitude = std::fabs(value) * static_cast<double>(integerScale);
    if (!(magnitude < 1e9)) return nullptr;
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) return nullptr;
    const uint32_t count = static_cast<uint32_t>(whole) + (fraction > 0.5 ? 1 : 0);
    if (end - at < 24 + decimals) return nullptr;
    // printf keeps the sign of a negative value that rounds to zero ("-0.0000").
    if (std::signbit(value)) *at++ = '-';
    at = std::to_chars(at, end, count / integerScale).ptr;
    if constexpr (decimals == 0) return at;
    *at++ = '.';
    uint32_t rest = count % integerScale;
    for (int i = decimals - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return at + decimals;
}

char* fixedQuickly(char* at, char* end, double value, int decimals) {
    switch (decimals) {
    case 0: return fixedQuickly<0>(at, end, value);
    case 1: return fixedQuickly<1>(at, end, value);
    case 2: return fixedQuickly<2>(at, end, value);
    case 3: return fixedQuickly<3>(at, end, value);
    case 4: return fixedQuickly<4>(at, end, value);
    default: return nullptr;
    }
}

}  // namespace

// std::to_chars with a precision rounds exactly as printf's %.Nf does (to nearest, ties to
// even on the exact binary value) at a fraction of its cost; a million lines are written
// in a few hundred milliseconds less.
int formatQuakeLine(const QuakeLineTime& time, double latitude, double longitude, double magnitude,
                    int magnitudeDecimals, double depthKm, char line[quakeLineCapacity]) {
    char* at = line;
    char* const end = line + quakeLineCapacity - 1;
    bool fits = true;
    const auto number = [&](auto value, int decimals) {
        std::to_chars_result result{};
        if constexpr (std::is_floating_point_v<decltype(value)>) {
            if (char* written = fixedQuickly(at, end, value, decimals))
                result = {written, std::errc()};
            else
                result = std::to_chars(at, end, value, std::chars_format::fixed, decimals);
        } else
            result = std::to_chars(at, end, value);
        fits = fits && result.ec == std::errc() && result.ptr < end;
        at = fits ? result.ptr : at;
        if (fits) *at++ = ',';
    };
    number(time.year, 0);
    if (!fits || end - at < 16) return 0;
    twoDigits(at, time.month);
    *at++ = ',';
    twoDigits(at, time.day);
    *at++ = ',';
    twoDigits(at, time.hour);
    twoDigits(at, time.minute);
    twoDigits(at, time.second);
    *at++ = '.';
    twoDigits(at, time.hundredths);
    *at++ = ',';
    number(latitude, 4);
    number(longitude, 4);
    number(magnitude, magnitudeDecimals);
    number(depthKm, 2);
    if (!fits) return 0;
    at[-1] = '\n';
    *at = '\0';
    return static_cast<int>(at - line);
}
