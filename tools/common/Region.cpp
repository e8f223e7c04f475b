// Box parsing and the longitude range of the box, for every tool.
#include "common/Region.h"

#include <cmath>

#include "format/StrictNumbers.h"

bool parseRegion(const std::string& text, Region& region) {
    double values[4];
    std::string_view rest = text;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = i < 3 ? rest.find(',') : rest.size();
        if (comma == std::string_view::npos || !parseStrictDouble(rest.substr(0, comma), values[i])) return false;
        rest = i < 3 ? rest.substr(comma + 1) : std::string_view();
    }
    const Region parsed{values[0], values[1], values[2], values[3]};
    if (!(parsed.west < parsed.east) || parsed.east - parsed.west > 360.0) return false;
    if (!(parsed.south < parsed.north) || parsed.south < -90.0 || parsed.north > 90.0) return false;
    region = parsed;
    return true;
}

double longitudeInRegionRange(const Region& region, double longitude) {
    double shifted = std::fmod(longitude - region.west, 360.0);
    if (shifted < 0.0) shifted += 360.0;
    return region.west + shifted;
}

bool regionContains(const Region& region, double latitude, double longitude) {
    if (latitude < region.south || latitude > region.north) return false;
    return longitudeInRegionRange(region, longitude) <= region.east;
}
