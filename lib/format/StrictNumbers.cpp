// Numbers through fast_float and from_chars: locale-free, exact, and strict about trailing text.
#include "format/StrictNumbers.h"

#include <charconv>
#include <cmath>

#include <fast_float/fast_float.h>

namespace {

// The plain decimals catalogues write ("-118.6273040"): at most 15 digits, so the digits are
// an exact double below 2^53, and a power of ten up to 10^15 is exact too; their quotient,
// rounded once, is the nearest double, as fast_float would give. False for anything else.
bool plainDecimal(std::string_view text, double& value) {
    constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const size_t digitsStart = at;
    uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++count)
        digits = digits * 10 + static_cast<uint64_t>(text[at] - '0');
    if (at == digitsStart) return false;
    if (at < text.size() && text[at] == '.') {
        const size_t fractionStart = ++at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++count)
            digits = digits * 10 + static_cast<uint64_t>(text[at] - '0');
        decimals = static_cast<int>(at - fractionStart);
        if (decimals == 0) return false;
    }
    if (at != text.size() || count > 15) return false;
    const double magnitude = static_cast<double>(digits) / powersOfTen[decimals];
    value = digitsStart == 1 ? -magnitude : magnitude;
    return true;
}

}  // namespace

bool parseStrictDouble(std::string_view text, double& value) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    if (plainDecimal(text, value)) return true;
    double parsed = 0.0;
    const auto result = fast_float::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool parseStrictInteger(std::string_view text, int64_t& value) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int64_t parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}
