// The choice of a box's cities that shows the ones people name: the largest first, then the
// rest spread so that their labels lie clear of each other.
#pragma once

#include <cstddef>
#include <vector>

#include "import/GeoRecords.h"

// What became of each city offered to chooseLargestThenSpread.
enum class CityFate : unsigned char { kept, tooClose, beyondLargest };

// cities: most populous first, longitudes in the box's range. spacingKm is the box's scale
// (180 km for the bundled 13-degree box, regionScale). The first half of largest (rounded
// up) are kept in order, each unless it lies within half a label's height of one kept (a
// district or suburb of a larger city, or a place listed twice); the rest each unless its
// label would lie over one kept before it. A label, in degrees as the viewer draws them, is
// a sixth of spacingKm tall and each of its bytes a third of that wide, from a third of its
// height west of the city eastward, its foot a third of its height below the city. At most
// largest are kept (0: no limit, and the labels alone decide).
std::vector<CityFate> chooseLargestThenSpread(const std::vector<ImportedCity>& cities, size_t largest, double spacingKm);
