// What a picture may show of the map beside the quakes, coast and cities: plate
// boundaries, a graticule, a scale bar, a north arrow, and the fonts its texts are laid
// over in. The defaults show none of it.
#pragma once

#include "draw/SceneFit.h"
#include "scene/PlateBoundaries.h"

struct MapLooks {
    const PlateBoundaries* plates = nullptr;  // drawn at the surface when given
    SceneBounds bounds;                       // the scene's extent (sceneBounds), which the graticule covers
    bool graticule = false;                   // lines of longitude and latitude, labelled
    bool scaleBar = false;                    // a round length in km at the foot
    bool north = false;                       // an arrow that turns with the map
};

// Whether looks add nothing to the viewer's own picture.
inline bool mapLooksArePlain(const MapLooks& looks) {
    return looks.plates == nullptr && !looks.graticule && !looks.scaleBar && !looks.north;
}

// Whether looks lay anything over the drawn picture (texts, the bar, the arrow).
inline bool mapLooksOverlay(const MapLooks& looks) { return looks.graticule || looks.scaleBar || looks.north; }
