// The one way from a row of a quake table to a quake, for every tabular format (USGS CSV,
// FDSN text, any delimited table): where each value stands (QuakeColumns, found once from the
// header with findColumn), then quakeOfRow for each row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/GeoRecords.h"
#include "import/input/CsvInput.h"

// One value's column: its index in the row (-1: the table has none) and its name in messages.
struct QuakeColumn {
    int index = -1;
    std::string label;
};

// Where a table holds what, and the rules of its format.
struct QuakeColumns {
    QuakeColumn time;  // date and time, or the time of day beside date
    QuakeColumn date;
    QuakeColumn latitude, longitude, depth, magnitude;
    QuakeColumn year, month, day, hour, minute, second;  // read when splitDate
    QuakeColumn id, type;
    QuakeColumn updated;  // when the catalogue last revised the event (ISO 8601)
    bool splitDate = false;     // the time is given as year, month, day, ... columns
    double depthScale = 1.0;    // to km
    // The depths are taken as km for want of a unit named by the column or the command line:
    // a depth below the centre of the Earth then says how to name metres.
    bool depthUnitAssumed = false;
    // How messages name a column: "column" for CSV tables, "field" for FDSN text.
    const char* noun = "column";
    // The leniency of hand-made tables: times in their variants (parseTableTime), "-" and the
    // like as no value, no latitude or longitude said so, an empty depth taken as 0 km. Without
    // it times are ISO 8601 and every number but the magnitude must be there.
    bool tableValues = false;
    bool decimalComma = false;  // a number may be written with a decimal comma (';' tables)
    // The id is the table's own column, which may number days or sequences rather than
    // events: the quakes get idMayRepeat, so rows under one id merge only when they agree.
    bool idsMayRepeat = false;
};

// The index of the first key equal to the first of names that any key equals (names are
// tried in order, most specific first); -1 when none. keys are a header's names as its
// format compares them.
int findColumn(const std::vector<std::string>& keys, const std::vector<std::string>& names);

// The names in ASCII lower case, as the formats that ignore case compare them.
std::vector<std::string> lowerCaseKeys(const std::vector<std::string>& names);

// The quake of one row. fields holds the row's texts, count of them (at least one more than
// the highest index of columns but for id, type and updated); line numbers it in messages.
// Fills quake, which must be value-initialised; throws ToolError naming the file, the line and
// the column at fault.
void quakeOfRow(const std::string& file, const QuakeColumns& columns, const std::string_view* fields, size_t count,
                long line, ImportedQuake& quake);
// The same for a record libcsv read.
void quakeOfRow(const std::string& file, const QuakeColumns& columns, const CsvRow& row, ImportedQuake& quake);

// A time as tables write it: ISO 8601 with T or a space, with or without a zone (UTC when
// none), and dates as YYYY/MM/DD or YYYY.MM.DD, months, days and hours of one digit allowed.
// The result is UTC in hundredths since 1970, further decimals cut. False for anything else.
bool parseTableTime(std::string_view text, int64_t& hundredths);
