// ISO 8601 times as catalogues write them, e.g. 2018-02-07T01:26:13.840Z.
#pragma once

#include <cstdint>
#include <string_view>

// Parses "YYYY-MM-DD", "YYYY-MM-DDTHH:MM", "YYYY-MM-DDTHH:MM:SS" with any number of
// decimals, a space allowed for the T, optionally ended by Z or an offset (+HH:MM, +HHMM,
// +HH). The result is UTC, in hundredths of a second since 1970, with further decimals
// cut off (so the date never moves to the next day). hasClock tells whether a time of day
// was given. False when the text is not such a time or names no real date and time.
bool parseIsoTime(std::string_view text, int64_t& hundredths, bool* hasClock = nullptr);
