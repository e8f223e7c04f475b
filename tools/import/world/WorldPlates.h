// The plate boundaries of any box, cut from the plate model installed with the world data.
#pragma once

#include <cstddef>
#include <vector>

#include "common/Region.h"
#include "import/GeoRecords.h"

// The plate model's file in the world folder: Bird's PB2002 boundaries, gzip-compressed.
extern const char* const worldPlatesFile;

// The pieces of the boundaries inside the box, each thinned to points spacing degrees apart
// and keeping its title, longitudes in the box's range: a boundary that crosses the date
// line is one piece in a box across it (170,-25,190,-10) and two, one at each edge, in a
// box that ends there. Pieces of fewer than two points are left out.
std::vector<PlateBoundary> platesInRegion(const std::vector<PlateBoundary>& boundaries, const Region& box,
                                          double spacing);

// What a list of boundaries holds: its lines, how many of them are subduction zones, its points.
struct PlateCounts {
    size_t lines = 0;
    size_t subductionZones = 0;
    size_t points = 0;
};
PlateCounts countPlates(const std::vector<PlateBoundary>& boundaries);
