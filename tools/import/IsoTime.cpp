// A small ISO 8601 reader: catalogues differ only in decimals, separators and offsets.
#include "import/IsoTime.h"

#include "common/GregorianTime.h"
#include "common/StrictNumbers.h"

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

}  // namespace

bool parseIsoTime(std::string_view text, int64_t& hundredths, bool* hasClock) {
    text = trimmed(text);
    GregorianTime time{};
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
        // A leap second (60) is folded into the second before it, as the viewer has none.
        if (time.hour > 23 || time.minute > 59 || time.second > 60) return false;
        if (time.second == 60) {
            time.second = 59;
            time.hundredths = 99;
        }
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
