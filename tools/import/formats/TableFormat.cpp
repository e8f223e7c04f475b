// Column guessing of the table reader. Each role has a list of names, most specific first;
// the first header column matching any name of the list takes it.
#include "import/formats/TableFormat.h"

#include <algorithm>
#include <cctype>

#include "format/StrictNumbers.h"
#include "import/formats/QuakeRows.h"
#include "import/input/BadInput.h"
#include "import/input/CsvInput.h"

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

namespace {

// Where a table with this header holds what; throws ToolError naming a column it lacks.
// Guessed columns are found by the base of their normalised names, those named on the
// command line by their names as written, case and runs of spaces aside.
QuakeColumns columnsOf(const std::string& file, const CsvTable& table, const TableColumns& columns, char separator,
                       long headerLine) {
    std::vector<std::string> bases;
    std::vector<std::string> written;
    for (const std::string& name : table.header) {
        bases.push_back(normaliseColumnName(name).base);
        written.push_back(lowered(trimmed(name)));
    }
    const auto find = [&](const std::string& option, const std::vector<std::string>& names) {
        return option.empty() ? findColumn(bases, names) : findColumn(written, {lowered(trimmed(option))});
    };

    const auto lacking = [&](const std::string& role, const std::string& option, const std::string& names,
                             const std::string& optionName) {
        std::string found;
        for (const std::string& name : table.header) found += (found.empty() ? "" : ", ") + quotedInput(name);
        if (!option.empty())
            failAtLine(file, headerLine, "no column named " + quotedInput(option) + " (" + optionName + ") among " + found);
        failAtLine(file, headerLine, "no column for the " + role + " among " + found + ": expected one named " + names +
                                ", or one chosen with " + optionName + " NAME");
    };

    const int latitude = find(columns.latitude, latitudeNames);
    const int longitude = find(columns.longitude, longitudeNames);
    const int depth = find(columns.depth, depthNames);
    const int magnitude = find(columns.magnitude, magnitudeNames);
    int dateTime = find(columns.time, dateTimeNames);
    const int date = find(columns.date, dateNames);
    if (dateTime < 0 && date >= 0 && columns.time.empty()) dateTime = find("", clockNames);
    const int year = find("", yearNames);
    const int month = find("", monthNames);
    const int day = find("", dayNames);
    const int hour = find("", hourNames);
    const int minute = find("", minuteNames);
    const int second = find("", secondNames);
    const int id = find("", idNames);
    const int type = find("", typeNames);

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

    std::string unit = columns.depthUnit.empty() ? normaliseColumnName(table.header[depth]).unit : columns.depthUnit;
    const bool unitAssumed = unit.empty();
    if (unit.empty()) unit = "km";
    if (unit != "km" && unit != "m")
        failAtLine(file, headerLine, "column " + quotedInput(table.header[depth]) + ": expected depths in km or m, found the unit " +
                                quotedInput(unit) + "; give it with --depth-unit km or --depth-unit m");

    // Messages name a column as the header writes it.
    const auto column = [&](int index) {
        return QuakeColumn{index, index >= 0 ? table.header[static_cast<size_t>(index)] : std::string()};
    };
    QuakeColumns layout;
    layout.time = column(dateTime);
    layout.date = column(date);
    layout.latitude = column(latitude);
    layout.longitude = column(longitude);
    layout.depth = column(depth);
    layout.magnitude = column(magnitude);
    layout.year = column(year);
    layout.month = column(month);
    layout.day = column(day);
    layout.hour = column(hour);
    layout.minute = column(minute);
    layout.second = column(second);
    layout.id = column(id);
    layout.type = column(type);
    layout.splitDate = splitDate;
    layout.depthScale = unit == "m" ? 0.001 : 1.0;
    layout.depthUnitAssumed = unitAssumed;
    layout.tableValues = true;
    layout.idsMayRepeat = true;
    layout.decimalComma = separator == ';';
    return layout;
}

}  // namespace

std::optional<HeaderPlace> commentedHeader(std::string_view content) {
    HeaderPlace place;
    size_t start = 0;
    long line = 1;
    bool commented = false;
    while (start < content.size() && content[start] == '#') {
        place = HeaderPlace{start, line};
        commented = true;
        const size_t end = content.find('\n', start);
        if (end == std::string_view::npos) return std::nullopt;
        start = end + 1;
        ++line;
    }
    if (!commented || trimmed(content.substr(start, content.find('\n', start) - start)).empty()) return std::nullopt;
    const std::string_view header = content.substr(place.offset, content.find('\n', place.offset) - place.offset);
    if (header.find('|') != std::string_view::npos || header.find_first_of(",;\t") == std::string_view::npos)
        return std::nullopt;
    return place;
}

std::vector<ImportedQuake> readQuakeTable(const std::string& file, const std::string& content,
                                          const TableColumns& columns, bool* depthUnitAssumed) {
    if (trimmed(content).empty()) failAtLine(file, 1, "expected a header line of column names, found an empty file");
    const HeaderPlace place = commentedHeader(content).value_or(HeaderPlace{});
    const size_t lineEnd = content.find('\n', place.offset);
    const std::string_view headerLine =
        std::string_view(content).substr(place.offset, std::min(lineEnd - place.offset, size_t{65536}));
    const char separator = detectSeparator(headerLine);
    if (separator == '\0')
        failAtLine(file, place.line,
                   "expected a header of column names separated by ',', ';', '|' or tab, found " +
                       quotedInput(std::string(trimmed(headerLine))));
    QuakeColumns layout;
    std::vector<ImportedQuake> quakes;
    readCsv(
        file, content, [&](const CsvTable& table) { layout = columnsOf(file, table, columns, separator, place.line); },
        [&](const CsvRow& row) { quakeOfRow(file, layout, row, quakes.emplace_back()); }, separator, 0, place.offset,
        place.line);
    if (depthUnitAssumed != nullptr) *depthUnitAssumed = layout.depthUnitAssumed;
    return quakes;
}
