// What a picture may show of the map beside the quakes, coast and cities: plate
// boundaries, a graticule, a scale bar, a north arrow, filled land and sea, a locator
// inset, and whether the status line shows. The defaults show none of it.
#pragma once

#include "scene/PlateBoundaries.h"

struct MapLooks {
    const PlateBoundaries* plates = nullptr;  // drawn at the surface when given
};

// Whether looks add nothing to the viewer's own picture.
inline bool mapLooksArePlain(const MapLooks& looks) { return looks.plates == nullptr; }
