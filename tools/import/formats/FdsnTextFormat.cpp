// FDSN event text: '|'-separated lines under a '#' header.
#include "import/formats/FdsnTextFormat.h"

#include <algorithm>
#include <string_view>
#include <strings.h>

#include "common/Numbers.h"
#include "import/input/BadInput.h"
#include "import/IsoTime.h"
#include "import/formats/QuakeValues.h"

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

std::vector<ImportedQuake> readFdsnText(const std::string& file, const std::string& content) {
    // Column positions of the standard header, used when the file has none.
    int timeColumn = 1;
    int latitudeColumn = 2;
    int longitudeColumn = 3;
    int depthColumn = 4;
    int magnitudeColumn = 10;
    int idColumn = 0;
    bool headerSeen = false;

    std::vector<ImportedQuake> quakes;
    long lineNumber = 0;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        const std::string_view line = trimmed(std::string_view(content).substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty()) continue;

        std::vector<std::string> fields;
        size_t from = line[0] == '#' ? 1 : 0;
        while (true) {
            const size_t bar = line.find('|', from);
            fields.emplace_back(trimmed(line.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from)));
            if (bar == std::string_view::npos) break;
            from = bar + 1;
        }
        if (line[0] == '#') {
            // Only the first '#' line with column names is the header; others are comments.
            if (headerSeen || !quakes.empty() || line.find('|') == std::string_view::npos) continue;
            headerSeen = true;
            const auto find = [&](std::initializer_list<const char*> names) {
                for (const char* name : names) {
                    for (size_t i = 0; i < fields.size(); ++i) {
                        if (strcasecmp(fields[i].c_str(), name) == 0) return static_cast<int>(i);
                    }
                }
                return -1;
            };
            timeColumn = find({"Time"});
            latitudeColumn = find({"Latitude"});
            longitudeColumn = find({"Longitude"});
            depthColumn = find({"Depth/km", "Depth"});
            magnitudeColumn = find({"Magnitude"});
            idColumn = find({"EventID"});
            const std::pair<int, const char*> required[] = {{timeColumn, "Time"}, {latitudeColumn, "Latitude"},
                                                            {longitudeColumn, "Longitude"}, {depthColumn, "Depth/km"},
                                                            {magnitudeColumn, "Magnitude"}};
            for (const auto& [index, name] : required) {
                if (index < 0)
                    failAtLine(file, lineNumber, std::string("expected a column named \"") + name + "\" in the header");
            }
            continue;
        }

        const int needed = std::max({timeColumn, latitudeColumn, longitudeColumn, depthColumn, magnitudeColumn}) + 1;
        if (static_cast<int>(fields.size()) < needed)
            failAtLine(file, lineNumber,
                       "expected at least " + std::to_string(needed) + " fields separated by '|', found " +
                           std::to_string(fields.size()));
        const auto number = [&](int index, const char* name) {
            double value = 0.0;
            if (!parseDouble(fields[index], value))
                failAtLine(file, lineNumber, std::string("field \"") + name + "\": expected a number, found " + quotedInput(fields[index]));
            return value;
        };
        ImportedQuake quake{};
        if (!parseIsoTime(fields[timeColumn], quake.hundredths))
            failAtLine(file, lineNumber,
                       std::string("field \"Time\": expected ") + isoExample + ", found " + quotedInput(fields[timeColumn]));
        quake.latitude = number(latitudeColumn, "Latitude");
        quake.longitude = number(longitudeColumn, "Longitude");
        quake.depthKm = number(depthColumn, "Depth/km");
        quake.hasMagnitude = !fields[magnitudeColumn].empty();
        if (quake.hasMagnitude) quake.magnitude = number(magnitudeColumn, "Magnitude");
        // The format has no event type: every event is taken as an earthquake.
        if (idColumn >= 0 && idColumn < static_cast<int>(fields.size())) quake.id = fields[idColumn];
        checkPosition(quake.latitude, quake.longitude, [&](const std::string& what) { failAtLine(file, lineNumber, what); });
        checkMagnitudeAndDepth(quake, [&](const std::string& what) { failAtLine(file, lineNumber, what); });
        quakes.push_back(quake);
    }
    return quakes;
}
