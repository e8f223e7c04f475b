// The box the tools keep or generate data in, and the longitude convention it sets.
#pragma once

#include <string>

// West, south, east and north in degrees. Longitudes are written in the box's own
// range: a box of 235,31,247,43 gives degrees east from 235 to 247, and a box of
// -125,31,-113,43 gives -125 to -113, whatever convention the source uses.
struct Region {
    double west;
    double south;
    double east;
    double north;
};

// Parses "west,south,east,north". False when it is not four numbers with west < east,
// east - west at most 360, and -90 <= south < north <= 90.
bool parseRegion(const std::string& text, Region& region);

// The longitude moved by whole turns into [west, west + 360).
double longitudeInRegionRange(const Region& region, double longitude);

// True when the point lies in the box (edges included), its longitude taken in the box's range.
bool regionContains(const Region& region, double latitude, double longitude);
