// FDSN event text: '|'-separated lines under a '#' header.
#include "import/formats/FdsnTextFormat.h"

#include <algorithm>
#include <string_view>

#include "format/StrictNumbers.h"
#include "import/IsoTime.h"
#include "import/formats/QuakeRows.h"
#include "import/input/BadInput.h"
#include "import/input/InputSource.h"

bool looksLikeFdsnText(const std::string& line) {
    if (line.empty()) return false;
    if (line[0] == '#') return line.find('|') != std::string::npos || line.find_first_of(",;\t") == std::string::npos;
    const size_t first = line.find('|');
    if (first == std::string::npos) return false;
    const size_t second = line.find('|', first + 1);
    int64_t hundredths = 0;
    return parseIsoTime(line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1),
                        hundredths);
}

namespace {

// The columns of FDSN event text, named as the standard header names them; without a
// header, at the standard places.
QuakeColumns standardColumns() {
    QuakeColumns columns;
    columns.noun = "field";
    columns.id = QuakeColumn{0, "EventID"};
    columns.time = QuakeColumn{1, "Time"};
    columns.latitude = QuakeColumn{2, "Latitude"};
    columns.longitude = QuakeColumn{3, "Longitude"};
    columns.depth = QuakeColumn{4, "Depth/km"};
    columns.magnitude = QuakeColumn{10, "Magnitude"};
    // The 14-column form SeisComP-based services (INGV, SED, GSI ...) write ends in EventType;
    // a row of the 13-column form has no type, and its event counts as an earthquake.
    columns.type = QuakeColumn{13, "EventType"};
    return columns;
}

// The columns of a header line's fields, in any case; throws ToolError at line for a
// column it lacks.
QuakeColumns columnsOf(const std::string& file, const std::vector<std::string_view>& fields, long line) {
    const std::vector<std::string> keys = lowerCaseKeys(std::vector<std::string>(fields.begin(), fields.end()));
    QuakeColumns columns = standardColumns();
    columns.id.index = findColumn(keys, {"eventid"});
    columns.time.index = findColumn(keys, {"time"});
    columns.latitude.index = findColumn(keys, {"latitude"});
    columns.longitude.index = findColumn(keys, {"longitude"});
    columns.depth.index = findColumn(keys, {"depth/km", "depth"});
    columns.magnitude.index = findColumn(keys, {"magnitude"});
    columns.type.index = findColumn(keys, {"eventtype"});
    for (const QuakeColumn* required :
         {&columns.time, &columns.latitude, &columns.longitude, &columns.depth, &columns.magnitude}) {
        if (required->index < 0)
            failAtLine(file, line, "expected a column named \"" + required->label + "\" in the header");
    }
    return columns;
}

}  // namespace

namespace {

// The lines of one FDSN text input, taken one at a time, so that the whole text and the
// quakes of it need not be held together.
class FdsnTextLines {
public:
    explicit FdsnTextLines(const std::string& file) : file(file) {}

    // Reads a line (without its line feed); fills quake, value-initialised, and returns true
    // when the line is an event.
    bool take(std::string_view text, ImportedQuake& quake) {
        const std::string_view line = trimmed(text);
        ++lineNumber;
        if (line.empty()) return false;

        // Fields are split at every '|': the format has no quoting.
        fields.clear();
        size_t from = line[0] == '#' ? 1 : 0;
        while (true) {
            const size_t bar = line.find('|', from);
            fields.push_back(trimmed(line.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from)));
            if (bar == std::string_view::npos) break;
            from = bar + 1;
        }
        if (line[0] == '#') {
            // Only the first '#' line with column names is the header; others are comments.
            if (headerSeen || eventSeen || line.find('|') == std::string_view::npos) return false;
            headerSeen = true;
            columns = columnsOf(file, fields, lineNumber);
            return false;
        }
        const int needed = std::max({columns.time.index, columns.latitude.index, columns.longitude.index,
                                     columns.depth.index, columns.magnitude.index}) + 1;
        if (static_cast<int>(fields.size()) < needed)
            failAtLine(file, lineNumber,
                       "expected at least " + std::to_string(needed) + " fields separated by '|', found " +
                           std::to_string(fields.size()));
        eventSeen = true;
        quakeOfRow(file, columns, fields.data(), fields.size(), lineNumber, quake);
        return true;
    }

private:
    const std::string& file;
    QuakeColumns columns = standardColumns();
    bool headerSeen = false;
    bool eventSeen = false;
    std::vector<std::string_view> fields;
    long lineNumber = 0;
};

}  // namespace

std::vector<ImportedQuake> readFdsnText(const std::string& file, const std::string& content) {
    FdsnTextLines lines(file);
    std::vector<ImportedQuake> quakes;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        if (!lines.take(std::string_view(content).substr(start, end - start), quakes.emplace_back())) quakes.pop_back();
        start = end + 1;
    }
    return quakes;
}

void readFdsnText(const std::string& file, InputSource& input, const std::function<void(ImportedQuake&)>& take) {
    FdsnTextLines lines(file);
    // What follows the last line feed read waits for the next block.
    std::string pending;
    char block[65536];
    ImportedQuake quake{};
    const auto line = [&](std::string_view text) {
        if (!lines.take(text, quake)) return;
        take(quake);
        quake = ImportedQuake{};
    };
    for (size_t got; (got = input.read(block, sizeof block)) > 0;) {
        const std::string_view read(block, got);
        size_t start = 0;
        for (size_t end; (end = read.find('\n', start)) != std::string_view::npos; start = end + 1) {
            if (pending.empty()) {
                line(read.substr(start, end - start));
            } else {
                pending.append(read.substr(start, end - start));
                line(pending);
                pending.clear();
            }
        }
        pending.append(read.substr(start));
    }
    if (!pending.empty()) line(pending);
}
