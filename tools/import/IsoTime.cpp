// A small ISO 8601 reader: catalogues differ only in decimals, separators and offsets.
#include "import/IsoTime.h"

#include "common/GregorianTime.h"
#include "format/StrictNumbers.h"

namespace {

// Reads exactly count digits at position; advances it.
bool digits(std::string_view text, size_t& position, int count, int& value) {
    if (position + count > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[position + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    position += count;
    return true;
}

bool expect(std::string_view text, size_t& position, char c) {
    if (position >= text.size() || text[position] != c) return false;
    ++position;
    return true;
}

// False when the time of day names none; a leap second (60) is folded into the second
// before it, as the viewer has none.
bool foldedClock(GregorianTime& time) {
    if (time.hour > 23 || time.minute > 59 || time.second > 60) return false;
    if (time.second == 60) {
        time.second = 59;
        time.hundredths = 99;
    }
    return true;
}

// Reads "2018-02-07T01:26:13.840Z", the one shape ComCat and most services write every time
// in, by its fixed positions: two of them on every row of a large catalogue. False for any
// other text, which the general reading below then takes, to the same result.
bool millisecondsUtc(std::string_view text, GregorianTime& time) {
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return false;
    // Every digit is checked, though each field is read whole first: one test at the end
    // rather than a branch per digit.
    bool allDigits = true;
    const auto number = [&](size_t from, size_t count) {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
            allDigits &= digit <= 9;
            value = value * 10 + static_cast<int>(digit);
        }
        return value;
    };
    time.year = number(0, 4);
    time.month = number(5, 2);
    time.day = number(8, 2);
    time.hour = number(11, 2);
    time.minute = number(14, 2);
    time.second = number(17, 2);
    time.hundredths = number(20, 2);
    // The third decimal is cut, as everywhere, but must still be a digit.
    number(22, 1);
    return allDigits;
}

}  // namespace

bool parseIsoTime(std::string_view text, int64_t& hundredths, bool* hasClock) {
    text = trimmed(text);
    GregorianTime time{};
    if (millisecondsUtc(text, time)) {
        if (!isGregorianDate(time.year, time.month, time.day) || !foldedClock(time)) return false;
        hundredths = hundredthsFromGregorian(time);
        if (hasClock != nullptr) *hasClock = true;
        return true;
    }
    size_t at = 0;
    if (!digits(text, at, 4, time.year) || !expect(text, at, '-') || !digits(text, at, 2, time.month) ||
        !expect(text, at, '-') || !digits(text, at, 2, time.day))
        return false;
    if (!isGregorianDate(time.year, time.month, time.day)) return false;
    const bool clock = at < text.size();
    if (clock) {
        if (text[at] != 'T' && text[at] != ' ') return false;
        ++at;
        if (!digits(text, at, 2, time.hour) || !expect(text, at, ':') || !digits(text, at, 2, time.minute))
            return false;
        if (at < text.size() && text[at] == ':') {
            ++at;
            if (!digits(text, at, 2, time.second)) return false;
            if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
                ++at;
                int decimals = 0;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    if (decimals < 2) time.hundredths = time.hundredths * 10 + (text[at] - '0');
                    ++decimals;
                    ++at;
                }
                if (decimals == 0) return false;
                if (decimals == 1) time.hundredths *= 10;
            }
        }
        if (!foldedClock(time)) return false;
    }
    int offsetMinutes = 0;
    if (at < text.size()) {
        if (text[at] == 'Z' && at + 1 == text.size()) {
            ++at;
        } else if (clock && (text[at] == '+' || text[at] == '-')) {
            const int sign = text[at] == '-' ? -1 : 1;
            ++at;
            int hours = 0;
            int minutes = 0;
            if (!digits(text, at, 2, hours)) return false;
            if (at < text.size() && text[at] == ':') ++at;
            if (at < text.size() && !digits(text, at, 2, minutes)) return false;
            if (hours > 23 || minutes > 59) return false;
            offsetMinutes = sign * (hours * 60 + minutes);
        }
    }
    if (at != text.size()) return false;
    hundredths = hundredthsFromGregorian(time) - static_cast<int64_t>(offsetMinutes) * 6000;
    if (hasClock != nullptr) *hasClock = clock;
    return true;
}
