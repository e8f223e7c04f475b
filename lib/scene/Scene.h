// The loaded scene as the drawing and the time window read it.
#pragma once

#include "scene/SceneRecords.h"

// The three arrays of a loaded scene with their counts, and the depth divisor of the
// drawing. A plain record: whoever fills it says who frees the arrays.
struct SceneArrays {
    MapPoint* coastPoints = nullptr;
    int coastPointCount = 0;
    QuakeRecord* quakes = nullptr;
    int quakeCount = 0;
    CityRecord* cities = nullptr;
    int cityCount = 0;
    float depthDivisor = 0.0f;  // minus the magnitude of the store's depth span; deeper quakes draw lower
    // The map point the loader moved to the origin: every x and y is its longitude
    // and latitude less these (degrees).
    float centreX = 0.0f;
    float centreY = 0.0f;
};
