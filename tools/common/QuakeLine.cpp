// One quake line; coordinates with 4 decimals are about 10 m.
#include "common/QuakeLine.h"

#include <charconv>
#include <type_traits>

#include "common/CivilTime.h"

namespace {

void twoDigits(char*& at, int value) {
    *at++ = static_cast<char>('0' + value / 10 % 10);
    *at++ = static_cast<char>('0' + value % 10);
}

}  // namespace

// std::to_chars with a precision rounds exactly as printf's %.Nf does (to nearest, ties to
// even on the exact binary value) at a fraction of its cost; a million lines are written
// in a few hundred milliseconds less.
int formatQuakeLine(int64_t hundredths, double latitude, double longitude, double magnitude, int magnitudeDecimals,
                    double depthKm, char line[quakeLineCapacity]) {
    const CivilTime time = civilFromHundredths(hundredths);
    char* at = line;
    char* const end = line + quakeLineCapacity - 1;
    bool fits = true;
    const auto number = [&](auto value, int decimals) {
        std::to_chars_result result{};
        if constexpr (std::is_floating_point_v<decltype(value)>)
            result = std::to_chars(at, end, value, std::chars_format::fixed, decimals);
        else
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
