// The plates file's lines: a line without a comma is a title and starts a boundary, any
// other line is a point of the boundary begun last.
#include "scene/PlateBoundaries.h"

#include <cstring>
#include <utility>

#include "format/InputFormats.h"
#include "scene/MapFileLines.h"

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
    PlateBoundaries read;
    bool open = false;
    const bool whole = readMapFile(path, "plates", centreX, centreY, [&](const MapFileLine& line) {
        if (!line.isPoint) {
            endLine(read);
            read.lines.push_back({static_cast<int>(read.points.size()), 0, upperPlateOf(line.text)});
            open = true;
            return;
        }
        if (!open) {
            read.lines.push_back({static_cast<int>(read.points.size()), 0, UpperPlate::none});
            open = true;
        }
        read.points.push_back(line.point);
        ++read.lines.back().count;
    });
    if (!whole) return false;
    endLine(read);
    plates = std::move(read);
    return true;
}
