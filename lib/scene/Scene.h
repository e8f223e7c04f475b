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
};
