// Numbers through fast_float and from_chars: locale-free, exact, and strict about trailing text.
#include "common/Numbers.h"

#include <charconv>
#include <cmath>

#include <fast_float/fast_float.h>

// Returns a view into the caller's text, not a copy. A carriage return is dropped only at the end,
// where a line ending in CR LF leaves one.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

bool parseDouble(std::string_view text, double& value) {
    text = trimmed(text);
    // from_chars takes a leading minus but no plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double parsed = 0.0;
    const auto result = fast_float::from_chars(text.data(), text.data() + text.size(), parsed);
    // The pointer test refuses "12abc", and isfinite refuses "inf" and "nan", which fast_float
    // reads as numbers. On failure value keeps what it held.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool parseInteger(std::string_view text, int64_t& value) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int64_t parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // "12.5" stops at the point and is refused, as is a number beyond 64 bits.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}
