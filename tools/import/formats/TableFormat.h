// The table format, taken when no other format's detector answers: any delimited earthquake
// table (Northern California's DateTime tables, national catalogues, spreadsheets saved as
// CSV), separator and columns found from the header or named on the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/GeoRecords.h"

// Columns named on the command line; an empty name means the guess from the header.
struct TableColumns {
    std::string time;       // date and time in one column, or the time of day beside a date column
    std::string date;       // the date when it has a column of its own
    std::string latitude;
    std::string longitude;
    std::string depth;
    std::string magnitude;
    std::string depthUnit;  // "km" or "m"; empty: from the depth column's name ("depth_m"), else km
};

// The separator of a header line: the one of ',', ';', '|' and tab that occurs most
// (outside quotes); 0 when none does.
char detectSeparator(std::string_view headerLine);

// A header name as compared: lower case, a leading '#' and surrounding spaces dropped, runs of
// spaces as one, and a unit ("depth (km)", "depth[m]", "depth_km", "depth/km") split off.
struct ColumnName {
    std::string base;  // "depth"
    std::string unit;  // "km", or empty
};
ColumnName normaliseColumnName(std::string_view name);

// Where a table's header line lies: its first byte and its line number.
struct HeaderPlace {
    size_t offset = 0;
    long line = 1;
};

// The header of a table whose content opens with a block of lines starting '#' (the ISC-GEM
// catalogue's notice): the last of them, when it holds ',', ';' or a tab and no '|' and a row
// follows it; none (nullopt) for any other content, whose header is its first line.
std::optional<HeaderPlace> commentedHeader(std::string_view content);

// Reads a delimited table with a header line (or a commented header, as commentedHeader finds it). Columns are found by name, case and spaces
// ignored: the time (time, datetime, origin time, origintime; date and time as two columns;
// or year, month, day, hour, minute, second), latitude (lat, latitude), longitude (lon,
// long, lng, longitude), depth (depth, depth_km, depth (km)) and magnitude (mag, magnitude,
// then ml, mw, mb, ms, md and the like); an id (eventid, id) and an event type (event type,
// eventtype, event_type, type) when present. An empty magnitude is an event without one, an
// empty depth is 0 km. In ';'-separated tables a decimal comma is read too. Throws
// ToolError: a missing column is named together with the columns found. depthUnitAssumed,
// when given, is set true where neither the depth column's name nor columns named the unit.
std::vector<ImportedQuake> readQuakeTable(const std::string& file, const std::string& content,
                                          const TableColumns& columns, bool* depthUnitAssumed = nullptr);
