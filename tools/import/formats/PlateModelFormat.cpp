// The plate model's records: titles, points and end markers, one a line.
#include "import/formats/PlateModelFormat.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "format/StrictNumbers.h"
#include "import/input/BadInput.h"

namespace {

constexpr const char* endOfSegment = "*** end of line segment ***";

bool isTitle(const std::string& line) {
    const auto letter = [&](size_t i) { return i < line.size() && std::isalpha(static_cast<unsigned char>(line[i])); };
    return letter(0) && letter(1) && line.size() >= 5 && (line[2] == '-' || line[2] == '/' || line[2] == '\\') &&
           letter(3) && letter(4);
}

}  // namespace

bool looksLikePlateModel(const std::string& firstLine) { return isTitle(firstLine); }

std::vector<PlateBoundary> readPlateModel(const std::string& file, const std::string& content) {
    std::vector<PlateBoundary> boundaries;
    std::istringstream in(content);
    std::string line;
    long number = 0;
    bool open = false;
    const auto close = [&]() {
        if (open && boundaries.back().line.size() < 2) boundaries.pop_back();
        open = false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (trimmed(line).empty()) continue;
        if (line.rfind(endOfSegment, 0) == 0) {
            close();
            continue;
        }
        if (isTitle(line)) {
            close();
            boundaries.push_back({line.substr(0, 5), {}});
            open = true;
            continue;
        }
        const size_t comma = line.find(',');
        double longitude = 0.0, latitude = 0.0;
        if (comma == std::string::npos || !parseStrictDouble(trimmed(line.substr(0, comma)), longitude) ||
            !parseStrictDouble(trimmed(line.substr(comma + 1)), latitude) || !std::isfinite(longitude))
            failAtLine(file, number, "expected a segment title (\"PA-NA\"), a point \"longitude,latitude\" or \"" +
                                         std::string(endOfSegment) + "\", found " + quotedInput(line));
        if (!(latitude >= -90.0 && latitude <= 90.0))
            failAtLine(file, number, "expected a latitude from -90 to 90, found " + numberText(latitude));
        // The model writes some western longitudes past 180, up to 360.
        if (!(longitude >= -360.0 && longitude <= 360.0))
            failAtLine(file, number, "expected a longitude from -360 to 360, found " + numberText(longitude));
        if (!open) failAtLine(file, number, "a point before any segment title");
        boundaries.back().line.push_back({latitude, longitude});
    }
    close();
    return boundaries;
}
