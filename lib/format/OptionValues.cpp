// Option values: the strict readings of StrictNumbers.h, bounded.
#include "format/OptionValues.h"

#include <cmath>

#include "format/StrictNumbers.h"

std::string refusedOptionValue(std::string_view option, std::string_view expected, std::string_view value) {
    std::string line = "option ";
    line.append(option).append(": expected ").append(expected).append(", found \"").append(value).append("\"");
    return line;
}

std::string missingOptionValue(std::string_view option) {
    return std::string("option ").append(option).append(" needs a value");
}

std::string unwantedOptionValue(std::string_view option) {
    return std::string("option ").append(option).append(" takes no value");
}

bool wholeNumberIn(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    int64_t number = 0;
    if (!parseStrictInteger(text, number) || number < low || number > high) return false;
    value = number;
    return true;
}

bool floatIn(std::string_view text, double low, double high, float& value) {
    double number = 0.0;
    if (!parseStrictDouble(text, number) || !(number >= low && number <= high)) return false;
    const float nearest = static_cast<float>(number);
    if (!std::isfinite(nearest) || (nearest == 0.0f && number != 0.0)) return false;
    value = nearest;
    return true;
}
