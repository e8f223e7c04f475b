// Strict number parsing for the tools: the whole text must be one number.
#pragma once

#include <cstdint>
#include <string_view>

// True when text (surrounding spaces allowed) is one finite decimal number; value is set then.
bool parseDouble(std::string_view text, double& value);

// True when text (surrounding spaces allowed) is one whole number that fits 64 bits.
bool parseInteger(std::string_view text, int64_t& value);

// Text without leading and trailing spaces and tabs.
std::string_view trimmed(std::string_view text);
