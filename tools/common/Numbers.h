// The older names of the tools' strict numbers (StrictNumbers.h), for the files that have
// not moved over to them yet.
#pragma once

#include "common/StrictNumbers.h"

inline bool parseDouble(std::string_view text, double& value) { return parseStrictDouble(text, value); }
inline bool parseInteger(std::string_view text, int64_t& value) { return parseStrictInteger(text, value); }
