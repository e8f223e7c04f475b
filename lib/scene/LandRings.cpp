// The land file's lines: points of the current ring, a line without a comma its end.
#include "scene/LandRings.h"

#include <utility>

#include "scene/MapFileLines.h"

bool loadLandRings(const char* path, float centreX, float centreY, std::vector<MapPoint>& points) {
    std::vector<MapPoint> read;
    const bool whole = readMapFile(path, "land", centreX, centreY, [&](const MapFileLine& line) {
        if (line.isPoint) {
            read.push_back(line.point);
        } else if (!read.empty()) {
            read.back().endsRing = 1;
        }
    });
    if (!whole) return false;
    if (!read.empty()) read.back().endsRing = 1;
    points = std::move(read);
    return true;
}
