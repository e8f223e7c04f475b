// The plates file read line by line: a line without a comma is a title and starts a
// boundary, any other line is a point of the boundary begun last.
#include "scene/PlateBoundaries.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "format/FieldSplitter.h"
#include "format/InputFormats.h"
#include "format/LenientNumbers.h"
#include "format/LineReader.h"
#include "scene/Console.h"

UpperPlate upperPlateOf(const char* title) {
    if (std::strlen(title) <= static_cast<size_t>(plateTitleKind)) return UpperPlate::none;
    if (title[plateTitleKind] == rightSubductsUnderLeft) return UpperPlate::left;
    if (title[plateTitleKind] == leftSubductsUnderRight) return UpperPlate::right;
    return UpperPlate::none;
}

namespace {

void endLine(PlateBoundaries& plates) {
    if (plates.lines.empty()) return;
    const PlateLine& last = plates.lines.back();
    if (last.count < 2) {
        plates.points.resize(static_cast<size_t>(last.first));
        plates.lines.pop_back();
    }
}

}  // namespace

bool loadPlateBoundaries(const char* path, float centreX, float centreY, PlateBoundaries& plates) {
    printLine((std::string("Trying to open plates file: ") + path).c_str());
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        printLine((std::string("Could not open the plates file named \"") + path + "\"").c_str());
        return false;
    }
    PlateBoundaries read;
    LineReader reader(file);
    bool open = false;
    if (reader.nextLine() != nullptr) {
        while (char* line = reader.nextLine()) {
            if (reader.lineTooLong()) continue;
            if (!hasComma(line)) {
                endLine(read);
                read.lines.push_back({static_cast<int>(read.points.size()), 0, upperPlateOf(line)});
                open = true;
                continue;
            }
            char* fields[landscapeFieldCount];
            if (splitFields(line, fields, landscapeFieldCount) < landscapeFieldCount) continue;
            const float latitude = static_cast<float>(lenientAtof(fields[landscapeLatitude]));
            const float longitude = static_cast<float>(lenientAtof(fields[landscapeLongitude]));
            // As the landscape's: a point that is not a finite number cannot be drawn.
            if (!std::isfinite(latitude) || !std::isfinite(longitude)) continue;
            if (!open) {
                read.lines.push_back({static_cast<int>(read.points.size()), 0, UpperPlate::none});
                open = true;
            }
            read.points.push_back({longitude - centreX, latitude - centreY, 0});
            ++read.lines.back().count;
        }
    }
    endLine(read);
    const bool whole = !reader.readFailed() && !reader.outOfMemory();
    std::fclose(file);
    if (!whole) {
        printLine((std::string("Could not read the whole plates file named \"") + path + "\"").c_str());
        return false;
    }
    plates = std::move(read);
    return true;
}
