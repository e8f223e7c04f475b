// The row builder and the column finder every quake table shares.
#include "import/formats/QuakeRows.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "common/AsciiText.h"
#include "common/GregorianTime.h"
#include "format/StrictNumbers.h"
#include "import/IsoTime.h"
#include "import/formats/QuakeValues.h"
#include "import/input/BadInput.h"

namespace {

// What catalogues write for "no value" in a number column.
bool noValue(std::string_view text) {
    return text.empty() || text == "-" || text == "--" || text == "-.-" || text == "-.--";
}

// "5" or "05" as a whole number; false for anything else.
bool smallNumber(std::string_view text, size_t& at, size_t minDigits, size_t maxDigits, int& value) {
    size_t count = 0;
    value = 0;
    while (at < text.size() && count < maxDigits && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++count;
    }
    return count >= minDigits;
}

// Seconds as text ("53.64", "7") into whole seconds and hundredths, cut, never rounded.
bool secondsText(std::string_view text, int& seconds, int& hundredths) {
    text = trimmed(text);
    size_t at = 0;
    if (!smallNumber(text, at, 1, 2, seconds)) return false;
    hundredths = 0;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        int decimals = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (decimals < 2) hundredths = hundredths * 10 + (text[at] - '0');
            ++decimals;
            ++at;
        }
        if (decimals == 1) hundredths *= 10;
    }
    return at == text.size() && seconds <= 60;
}

}  // namespace

bool parseTableTime(std::string_view text, int64_t& hundredths) {
    text = trimmed(text);
    if (parseIsoTime(text, hundredths)) return true;
    // Rebuild the text as ISO 8601: "2000/01/01 00:03:53.64" becomes "2000-01-01T00:03:53.64".
    size_t at = 0;
    int year = 0, month = 0, day = 0;
    if (!smallNumber(text, at, 4, 4, year) || at >= text.size()) {
        // A date alone in the ISO form was already tried above.
        return false;
    }
    const char separator = text[at];
    if (separator != '-' && separator != '/' && separator != '.') return false;
    ++at;
    if (!smallNumber(text, at, 1, 2, month) || at >= text.size() || text[at] != separator) return false;
    ++at;
    if (!smallNumber(text, at, 1, 2, day)) return false;
    char iso[24];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
    std::string rebuilt = iso;
    if (at < text.size()) {
        if (text[at] != 'T' && text[at] != ' ') return false;
        while (at < text.size() && (text[at] == ' ' || text[at] == 'T')) ++at;
        int hour = 0;
        if (!smallNumber(text, at, 1, 2, hour)) return false;
        char clock[16];
        std::snprintf(clock, sizeof clock, "T%02d", hour);
        rebuilt += clock;
        rebuilt += text.substr(at);
    }
    return parseIsoTime(rebuilt, hundredths);
}


int findColumn(const std::vector<std::string>& keys, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const auto found = std::find(keys.begin(), keys.end(), name);
        if (found != keys.end()) return static_cast<int>(found - keys.begin());
    }
    return -1;
}

std::vector<std::string> lowerCaseKeys(const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(asciiLowered(name));
    return keys;
}

namespace {

// The time of a row whose time is given as year, month, day, ... columns.
int64_t splitDateTime(const QuakeColumns& columns, const std::string_view* fields,
                      const std::function<void(const std::string&)>& fail,
                      const std::function<std::string(const QuakeColumn&)>& named) {
    const auto whole = [&](const QuakeColumn& column, int low, int high, int& value) {
        int64_t parsed = 0;
        if (column.index < 0) return;
        const std::string_view text = fields[column.index];
        if (!parseStrictInteger(text, parsed) || parsed < low || parsed > high)
            fail(named(column) + ": expected a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", found " + quotedInput(std::string(text)));
        value = static_cast<int>(parsed);
    };
    GregorianTime time{};
    whole(columns.year, 0, 9999, time.year);
    whole(columns.month, 1, 12, time.month);
    whole(columns.day, 1, 31, time.day);
    whole(columns.hour, 0, 23, time.hour);
    whole(columns.minute, 0, 59, time.minute);
    const QuakeColumn& second = columns.second;
    if (second.index >= 0 && !trimmed(fields[second.index]).empty() &&
        !secondsText(fields[second.index], time.second, time.hundredths))
        fail(named(second) + ": expected seconds such as 53.64, found " + quotedInput(std::string(fields[second.index])));
    if (!isGregorianDate(time.year, time.month, time.day))
        fail("no such date: " + std::to_string(time.year) + "-" + std::to_string(time.month) + "-" +
             std::to_string(time.day));
    // A leap second is kept in the minute it ends.
    if (time.second == 60) {
        time.second = 59;
        time.hundredths = 99;
    }
    return hundredthsFromGregorian(time);
}

}  // namespace

void quakeOfRow(const std::string& file, const QuakeColumns& columns, const std::string_view* fields, size_t count,
                long line, ImportedQuake& quake) {
    const auto fail = [&](const std::string& what) { failAtLine(file, line, what); };
    const auto named = [&](const QuakeColumn& column) { return columns.noun + (" " + quotedInput(column.label)); };
    const auto text = [&](const QuakeColumn& column) { return fields[column.index]; };
    const auto found = [&](const QuakeColumn& column) { return quotedInput(std::string(text(column))); };

    if (columns.splitDate) {
        quake.hundredths = splitDateTime(columns, fields, fail, named);
    } else if (columns.tableValues) {
        // A time column beside a date column may hold the time of day only.
        const QuakeColumn& when = columns.time.index >= 0 ? columns.time : columns.date;
        bool parsed = parseTableTime(text(when), quake.hundredths);
        if (!parsed && columns.date.index >= 0 && columns.time.index >= 0)
            parsed = parseTableTime(std::string(trimmed(text(columns.date))) + " " + std::string(trimmed(text(when))),
                                    quake.hundredths);
        // Beside a time column, a date that does not read is the date's fault, not the time's.
        int64_t dateAlone = 0;
        if (!parsed && columns.date.index >= 0 && columns.time.index >= 0 &&
            !parseTableTime(text(columns.date), dateAlone))
            fail(named(columns.date) + ": expected a date such as 2018-02-07 or 2018/02/07, found " +
                 found(columns.date));
        if (!parsed)
            fail(named(when) + ": expected a time such as 2018-02-07T01:26:13.84Z or 2018/02/07 01:26:13.84, found " +
                 found(when));
    } else if (!parseIsoTime(text(columns.time), quake.hundredths)) {
        fail(named(columns.time) + ": expected " + isoExample + ", found " + found(columns.time));
    }

    // A number, or nothing (present false) where the table may leave it out.
    const auto number = [&](const QuakeColumn& column, bool& present) {
        std::string_view value = text(column);
        double parsed = 0.0;
        present = true;
        if (columns.tableValues) {
            value = trimmed(value);
            present = !noValue(value);
            if (!present) return parsed;
        }
        if (parseStrictDouble(value, parsed)) return parsed;
        if (columns.decimalComma) {
            std::string decimalPoint(value);
            std::replace(decimalPoint.begin(), decimalPoint.end(), ',', '.');
            if (parseStrictDouble(decimalPoint, parsed)) return parsed;
        }
        fail(named(column) + ": expected a number, found " + found(column));
        return parsed;
    };
    bool present = false;
    quake.latitude = number(columns.latitude, present);
    if (!present) fail(named(columns.latitude) + ": expected a number, found nothing");
    quake.longitude = number(columns.longitude, present);
    if (!present) fail(named(columns.longitude) + ": expected a number, found nothing");
    quake.depthKm = number(columns.depth, present) * columns.depthScale;
    // Only the magnitude may be missing: an event without one.
    const std::string_view magnitude = trimmed(text(columns.magnitude));
    quake.hasMagnitude = columns.tableValues ? !noValue(magnitude) : !magnitude.empty();
    if (quake.hasMagnitude) quake.magnitude = number(columns.magnitude, present);

    const auto optional = [&](const QuakeColumn& column) {
        return column.index >= 0 && static_cast<size_t>(column.index) < count ? trimmed(text(column)) : std::string_view();
    };
    if (const std::string_view updated = optional(columns.updated); !updated.empty()) {
        quake.hasUpdated = parseIsoTime(updated, quake.updated);
        if (!quake.hasUpdated)
            fail(named(columns.updated) + ": expected " + isoExample + ", found " + found(columns.updated));
    }
    if (columns.depthUnitAssumed && quake.depthKm > deepestDepthKm)
        fail(named(columns.depth) + ": depth " + numberText(quake.depthKm) +
             " km lies below the centre of the Earth; if the column gives metres, give --depth-unit m");
    checkQuakeValues(quake, fail);
    quake.id.assign(optional(columns.id));
    quake.idMayRepeat = columns.idsMayRepeat && !quake.id.empty();
    // A row may end before its type column (FDSN text without EventType): no type given.
    quake.eventType = normalType(optional(columns.type));
}

void quakeOfRow(const std::string& file, const QuakeColumns& columns, const CsvRow& row, ImportedQuake& quake) {
    std::vector<std::string_view> fields(row.fields.begin(), row.fields.end());
    quakeOfRow(file, columns, fields.data(), fields.size(), row.line, quake);
}
