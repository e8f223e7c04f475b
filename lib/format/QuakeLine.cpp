// One quake line; coordinates with 4 decimals are about 10 m.
#include "format/QuakeLine.h"

#include <charconv>
#include <cmath>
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
// tie to even, could fall on the other side) it rounds to the count printf writes.
char* fixedQuickly(char* at, char* end, double value, int decimals) {
    constexpr double scales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    constexpr int64_t integerScales[] = {1, 10, 100, 1000, 10000};
    const double magnitude = std::fabs(value) * scales[decimals];
    if (!(magnitude < 1e9)) return nullptr;
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) return nullptr;
    const int64_t count = static_cast<int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    if (end - at < 24 + decimals) return nullptr;
    // printf keeps the sign of a negative value that rounds to zero ("-0.0000").
    if (std::signbit(value)) *at++ = '-';
    at = std::to_chars(at, end, count / integerScales[decimals]).ptr;
    if (decimals == 0) return at;
    *at++ = '.';
    int64_t rest = count % integerScales[decimals];
    for (int i = decimals - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return at + decimals;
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
            if (char* written = decimals <= 4 ? fixedQuickly(at, end, value, decimals) : nullptr)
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
