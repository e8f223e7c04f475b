// Strict number parsing for command-line options and the tools' inputs: the whole text must
// be one number, or it is refused. The viewer converts its files' numbers the lenient way
// of atof and atoi (LenientNumbers.h: what a text begins with, 0 for none); the two differ
// on purpose and are not to be merged.
#pragma once

#include <cstdint>
#include <string_view>

// True when text (surrounding spaces allowed) is one finite decimal number; value is set then.
bool parseStrictDouble(std::string_view text, double& value);

// True when text (surrounding spaces allowed) is one whole number that fits 64 bits.
bool parseStrictInteger(std::string_view text, int64_t& value);

// Text without leading and trailing spaces and tabs (and a trailing carriage return). Inline,
// as every field of every row passes through it, most with nothing to trim.
inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}
