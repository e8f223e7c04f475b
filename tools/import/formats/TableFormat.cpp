// Column guessing and time variants of the table reader. Each role has a list of names,
// most specific first; the first header column matching any name of the list takes it.
#include "import/formats/TableFormat.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "common/CivilTime.h"
#include "common/Numbers.h"
#include "import/input/BadInput.h"
#include "import/input/CsvInput.h"
#include "import/IsoTime.h"
#include "import/formats/QuakeValues.h"

namespace {

std::string lowered(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The guessed names of each role, compared with the base of a normalised header name.
const std::vector<std::string> dateTimeNames = {"datetime", "date time", "date_time", "date-time", "origin time",
                                                "origintime", "origin_time", "event time", "eventtime",
                                                "time_utc", "utc time", "time"};
const std::vector<std::string> dateNames = {"date", "origin date", "event date", "date_utc", "tarih", "data"};
const std::vector<std::string> clockNames = {"time", "saat", "ora", "origin time", "time_utc"};
const std::vector<std::string> yearNames = {"year", "yr", "yyyy"};
const std::vector<std::string> monthNames = {"month", "mo", "mon"};
const std::vector<std::string> dayNames = {"day", "dy"};
const std::vector<std::string> hourNames = {"hour", "hr"};
const std::vector<std::string> minuteNames = {"minute", "min", "mn"};
const std::vector<std::string> secondNames = {"second", "seconds", "sec"};
// Turkish (Kandilli, AFAD) and Italian exports name their columns in their own languages.
const std::vector<std::string> latitudeNames = {"latitude", "lat", "enlem", "latitudine"};
const std::vector<std::string> longitudeNames = {"longitude", "lon", "long", "lng", "boylam", "longitudine"};
const std::vector<std::string> depthNames = {"depth", "dep", "focal depth", "hypocentral depth", "derinlik",
                                             "profondità", "profondita"};
const std::vector<std::string> magnitudeNames = {"mag", "magnitude", "preferred magnitude", "prefmag", "mag_value",
                                                 "magnitudo", "buyukluk", "büyüklük", "mw", "mww", "ml", "mb", "ms",
                                                 "md", "mwp", "me", "m"};

const std::vector<std::string> idNames = {"eventid", "event id", "event_id", "evid", "id"};
const std::vector<std::string> typeNames = {"event type", "eventtype", "event_type", "type"};

// What catalogues write for "no value" in a number column.
bool noValue(std::string_view text) {
    return text.empty() || text == "-" || text == "--" || text == "-.-" || text == "-.--";
}

// Index of the header column named by option (when given) or by one of names, or -1.
int findColumn(const std::vector<ColumnName>& header, const std::vector<std::string>& original,
               const std::string& option, const std::vector<std::string>& names) {
    if (!option.empty()) {
        const std::string wanted = lowered(trimmed(option));
        for (size_t i = 0; i < original.size(); ++i) {
            if (lowered(trimmed(original[i])) == wanted) return static_cast<int>(i);
        }
        return -1;
    }
    for (const std::string& name : names) {
        for (size_t i = 0; i < header.size(); ++i) {
            if (header[i].base == name) return static_cast<int>(i);
        }
    }
    return -1;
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

char detectSeparator(std::string_view headerLine) {
    const char candidates[] = {',', ';', '|', '\t'};
    size_t counts[4] = {0, 0, 0, 0};
    bool quoted = false;
    for (char c : headerLine) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        for (int i = 0; i < 4; ++i) counts[i] += c == candidates[i] ? 1 : 0;
    }
    const size_t best = static_cast<size_t>(std::max_element(counts, counts + 4) - counts);
    return counts[best] > 0 ? candidates[best] : '\0';
}

ColumnName normaliseColumnName(std::string_view name) {
    std::string text = lowered(trimmed(name));
    if (!text.empty() && text[0] == '#') text = lowered(trimmed(std::string_view(text).substr(1)));
    ColumnName result;
    // "depth (km)", "depth[km]"
    const size_t open = text.find_first_of("([");
    if (open != std::string::npos && open > 0 && (text.back() == ')' || text.back() == ']')) {
        result.unit = lowered(trimmed(std::string_view(text).substr(open + 1, text.size() - open - 2)));
        result.base = lowered(trimmed(std::string_view(text).substr(0, open)));
        return result;
    }
    // "depth_km", "depth/km", "depth-km", "depth km"
    for (const char* unit : {"km", "m"}) {
        const std::string suffix = unit;
        for (char joint : {'_', '/', '-', ' '}) {
            const std::string ending = std::string(1, joint) + suffix;
            if (text.size() > ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0) {
                result.base = text.substr(0, text.size() - ending.size());
                result.unit = suffix;
                return result;
            }
        }
    }
    result.base = text;
    return result;
}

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

namespace {

// Where a table holds what, found once from its header.
struct TableLayout {
    std::vector<std::string> header;  // the names as written, for messages
    int latitude, longitude, depth, magnitude, dateTime, date, year, month, day, hour, minute, second, id, type;
    bool splitDate;      // the time is given as year, month, day, ... columns
    double depthScale;   // to km
    char separator;
};

// The layout of a table with this header; throws ToolError naming a column it lacks.
TableLayout layoutOf(const std::string& file, const CsvTable& table, const TableColumns& columns, char separator) {
    std::vector<ColumnName> header;
    for (const std::string& name : table.header) header.push_back(normaliseColumnName(name));

    const auto lacking = [&](const std::string& role, const std::string& option, const std::string& names,
                             const std::string& optionName) {
        std::string found;
        for (const std::string& name : table.header) found += (found.empty() ? "" : ", ") + quotedInput(name);
        if (!option.empty())
            failAtLine(file, 1, "no column named " + quotedInput(option) + " (" + optionName + ") among " + found);
        failAtLine(file, 1, "no column for the " + role + " among " + found + ": expected one named " + names +
                                ", or one chosen with " + optionName + " NAME");
    };

    TableLayout layout{};
    layout.header = table.header;
    layout.separator = separator;
    const int latitude = findColumn(header, table.header, columns.latitude, latitudeNames);
    const int longitude = findColumn(header, table.header, columns.longitude, longitudeNames);
    const int depth = findColumn(header, table.header, columns.depth, depthNames);
    const int magnitude = findColumn(header, table.header, columns.magnitude, magnitudeNames);
    int dateTime = findColumn(header, table.header, columns.time, dateTimeNames);
    const int date = findColumn(header, table.header, columns.date, dateNames);
    if (dateTime < 0 && date >= 0 && columns.time.empty()) dateTime = findColumn(header, table.header, "", clockNames);
    const int year = findColumn(header, table.header, "", yearNames);
    const int month = findColumn(header, table.header, "", monthNames);
    const int day = findColumn(header, table.header, "", dayNames);
    const int hour = findColumn(header, table.header, "", hourNames);
    const int minute = findColumn(header, table.header, "", minuteNames);
    const int second = findColumn(header, table.header, "", secondNames);
    const int id = findColumn(header, table.header, "", idNames);
    const int type = findColumn(header, table.header, "", typeNames);

    if (!columns.date.empty() && date < 0) lacking("date", columns.date, "", "--date-column");
    const bool splitDate = dateTime < 0 && date < 0 && year >= 0 && month >= 0 && day >= 0 && columns.time.empty();
    if (dateTime < 0 && date < 0 && !splitDate)
        lacking("time", columns.time,
                "time, datetime, origin time or origintime, date and time, or year, month, day (hour, minute, second)",
                "--time-column");
    if (latitude < 0) lacking("latitude", columns.latitude, "lat or latitude", "--lat-column");
    if (longitude < 0) lacking("longitude", columns.longitude, "lon, long, lng or longitude", "--lon-column");
    if (depth < 0) lacking("depth", columns.depth, "depth, depth_km or depth (km)", "--depth-column");
    if (magnitude < 0)
        lacking("magnitude", columns.magnitude, "mag, magnitude, ml, mw, mb, ms, md or the like", "--mag-column");

    std::string unit = columns.depthUnit.empty() ? header[depth].unit : columns.depthUnit;
    if (unit.empty()) unit = "km";
    if (unit != "km" && unit != "m")
        failAtLine(file, 1, "column " + quotedInput(table.header[depth]) + ": expected depths in km or m, found the unit " +
                                quotedInput(unit) + "; give it with --depth-unit km or --depth-unit m");
    const double depthScale = unit == "m" ? 0.001 : 1.0;
    layout.latitude = latitude;
    layout.longitude = longitude;
    layout.depth = depth;
    layout.magnitude = magnitude;
    layout.dateTime = dateTime;
    layout.date = date;
    layout.year = year;
    layout.month = month;
    layout.day = day;
    layout.hour = hour;
    layout.minute = minute;
    layout.second = second;
    layout.id = id;
    layout.type = type;
    layout.splitDate = splitDate;
    layout.depthScale = depthScale;
    return layout;
}

// One row as a quake; throws ToolError naming the line and the column at fault.
ImportedQuake quakeOfRow(const std::string& file, const TableLayout& layout, const CsvRow& row) {
    const int latitude = layout.latitude;
    const int longitude = layout.longitude;
    const int depth = layout.depth;
    const int magnitude = layout.magnitude;
    const int dateTime = layout.dateTime;
    const int date = layout.date;
    const int year = layout.year;
    const int month = layout.month;
    const int day = layout.day;
    const int hour = layout.hour;
    const int minute = layout.minute;
    const int second = layout.second;
    const int id = layout.id;
    const int type = layout.type;
    const bool splitDate = layout.splitDate;
    const char separator = layout.separator;
    const std::vector<std::string>& header = layout.header;
    const auto fail = [&](const std::string& what) { failAtLine(file, row.line, what); };
    const auto number = [&](int index, bool& present) {
        const std::string_view text = trimmed(row.fields[index]);
        present = !noValue(text);
        double value = 0.0;
        if (!present) return value;
        if (parseDouble(text, value)) return value;
        if (separator == ';') {
            std::string decimalPoint(text);
            std::replace(decimalPoint.begin(), decimalPoint.end(), ',', '.');
            if (parseDouble(decimalPoint, value)) return value;
        }
        fail("column " + quotedInput(header[index]) + ": expected a number, found " +
             quotedInput(row.fields[index]));
        return value;
    };
    ImportedQuake quake{};
    if (splitDate) {
        const auto whole = [&](int index, int low, int high, int& value) {
            int64_t parsed = 0;
            if (index < 0) return;
            if (!parseInteger(row.fields[index], parsed) || parsed < low || parsed > high)
                fail("column " + quotedInput(header[index]) + ": expected a whole number from " +
                     std::to_string(low) + " to " + std::to_string(high) + ", found " + quotedInput(row.fields[index]));
            value = static_cast<int>(parsed);
        };
        CivilTime time{};
        whole(year, 0, 9999, time.year);
        whole(month, 1, 12, time.month);
        whole(day, 1, 31, time.day);
        whole(hour, 0, 23, time.hour);
        whole(minute, 0, 59, time.minute);
        if (second >= 0 && !trimmed(row.fields[second]).empty() &&
            !secondsText(row.fields[second], time.second, time.hundredths))
            fail("column " + quotedInput(header[second]) + ": expected seconds such as 53.64, found " +
                 quotedInput(row.fields[second]));
        if (!isValidDate(time.year, time.month, time.day))
            fail("no such date: " + std::to_string(time.year) + "-" + std::to_string(time.month) + "-" +
                 std::to_string(time.day));
        if (time.second == 60) {
            time.second = 59;
            time.hundredths = 99;
        }
        quake.hundredths = hundredthsFromCivil(time);
    } else {
        // A time column beside a date column may hold the time of day only.
        const std::string& whenText = row.fields[dateTime >= 0 ? dateTime : date];
        bool parsed = parseTableTime(whenText, quake.hundredths);
        if (!parsed && date >= 0 && dateTime >= 0)
            parsed = parseTableTime(std::string(trimmed(row.fields[date])) + " " + std::string(trimmed(whenText)),
                                    quake.hundredths);
        if (!parsed) {
            const int shown = dateTime >= 0 ? dateTime : date;
            fail("column " + quotedInput(header[shown]) +
                 ": expected a time such as 2018-02-07T01:26:13.84Z or 2018/02/07 01:26:13.84, found " +
                 quotedInput(row.fields[shown]));
        }
    }
    bool present = false;
    quake.latitude = number(latitude, present);
    if (!present) fail("column " + quotedInput(header[latitude]) + ": expected a number, found nothing");
    quake.longitude = number(longitude, present);
    if (!present) fail("column " + quotedInput(header[longitude]) + ": expected a number, found nothing");
    quake.depthKm = number(depth, present) * layout.depthScale;
    quake.magnitude = number(magnitude, quake.hasMagnitude);
    checkQuakeValues(quake, fail);
    if (id >= 0) quake.id = std::string(trimmed(row.fields[id]));
    if (type >= 0) quake.eventType = normalType(row.fields[type]);
    return quake;
}

}  // namespace

std::vector<ImportedQuake> readQuakeTable(const std::string& file, const std::string& content,
                                          const TableColumns& columns) {
    if (trimmed(content).empty()) failAtLine(file, 1, "expected a header line of column names, found an empty file");
    const size_t lineEnd = content.find('\n');
    const std::string_view headerLine = std::string_view(content).substr(0, std::min(lineEnd, size_t{65536}));
    const char separator = detectSeparator(headerLine);
    if (separator == '\0')
        failAtLine(file, 1,
                   "expected a header of column names separated by ',', ';', '|' or tab, found " +
                       quotedInput(std::string(trimmed(headerLine))));
    TableLayout layout{};
    std::vector<ImportedQuake> quakes;
    readCsv(
        file, content, [&](const CsvTable& table) { layout = layoutOf(file, table, columns, separator); },
        [&](const CsvRow& row) { quakes.push_back(quakeOfRow(file, layout, row)); }, separator);
    return quakes;
}
