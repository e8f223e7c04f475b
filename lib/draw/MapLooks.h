// What a picture may show of the map beside the quakes, coast and cities: filled land
// and sea, plate boundaries, a graticule, a scale bar and a north arrow. The defaults
// show none of it.
#pragma once

#include <vector>

#include "draw/Crosses.h"
#include "draw/InsetMap.h"
#include "draw/SceneFit.h"
#include "scene/PlateBoundaries.h"

struct MapLooks {
    const PlateBoundaries* plates = nullptr;  // drawn at the surface when given
    SceneBounds bounds;                       // the scene's extent (sceneBounds), which the graticule covers
    bool graticule = false;                   // lines of longitude and latitude, labelled
    bool scaleBar = false;                    // a round length in km at the foot
    bool north = false;                       // an arrow that turns with the map
    bool fillsSea = false;                    // the view's background in seaColour, not black
    Colour seaColour = {0.0f, 0.0f, 0.0f};
    bool fillsLand = false;                   // the land's triangles in landColour, under everything
    Colour landColour = {0.0f, 0.0f, 0.0f};
    const std::vector<float>* landTriangles = nullptr;  // draw/LandFill.h
    bool inset = false;                       // a small world map with the scene's box
    bool statusLine = true;                   // false: --no-status
    // Any look is on: the picture the overlay is laid over leaves its city markers, city
    // labels and status line to the overlay (round dots, the scalable font, in proportion
    // to the frame, clear of the other overlays and of each other), and its lines thicken
    // with the frame (mapLineWidth).
    bool readable = false;
    const std::vector<std::vector<Degrees>>* insetWorld = nullptr;  // its land (draw/InsetMap.h)
};

// Whether looks add nothing to the viewer's own picture.
inline bool mapLooksArePlain(const MapLooks& looks) {
    return looks.plates == nullptr && !looks.graticule && !looks.scaleBar && !looks.north && !looks.fillsSea &&
           !looks.fillsLand && !looks.inset && looks.statusLine && !looks.readable;
}

// Whether looks lay anything over the drawn picture (texts, the bar, the arrow, the inset).
inline bool mapLooksOverlay(const MapLooks& looks) {
    return looks.graticule || looks.scaleBar || looks.north || looks.inset || looks.readable;
}
