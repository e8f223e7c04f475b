// The values of command-line options as every program reads them (the viewer, the movie,
// the importer and the generator): numbers within a range, the whole text one number,
// and the one shape of the line that refuses a value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "option OPTION: expected EXPECTED, found "VALUE"": the refusal of a value an option cannot use.
std::string refusedOptionValue(std::string_view option, std::string_view expected, std::string_view value);

// "option OPTION needs a value": an option that takes a value came last.
std::string missingOptionValue(std::string_view option);

// "option OPTION takes no value": a flag given as --flag=value.
std::string unwantedOptionValue(std::string_view option);

// True when text is one whole number from low to high (StrictNumbers.h); value is set then.
bool wholeNumberIn(std::string_view text, int64_t low, int64_t high, int64_t& value);

// True when text is one number from low to high whose nearest float is finite and,
// when the number is not 0, not 0 either; value is set then. A float is what the
// drawing holds, so a number that only a double tells apart (1e308, 1e-300) is refused
// rather than drawn as inf or 0.
bool floatIn(std::string_view text, double low, double high, float& value);
