// The lines of a map file beside the scene's three (plates, land), read as the scene's
// files are: its header skipped, runs of commas as one, numbers read leniently.
#pragma once

#include <functional>

#include "scene/SceneRecords.h"

// A line of a map file: a point "latitude,longitude", moved as the scene was (x the
// longitude less centreX, y the latitude less centreY), or a line without a comma (a
// title, a ring's end), its text as it is.
struct MapFileLine {
    bool isPoint;
    const char* text;  // the line, valid during the call
    MapPoint point;    // a point's; endsRing 0
};

// Hands every line of the file at path to onLine in order, but points with fewer than two
// fields or a coordinate that is not finite, and lines too long for the reader. Prints
// "Trying to open KIND file: PATH" first (kind: "plates", "land"); false, after "Could not
// open the KIND file named "PATH"" or "Could not read the whole KIND file named "PATH"",
// when it cannot be read whole.
bool readMapFile(const char* path, const char* kind, float centreX, float centreY,
                 const std::function<void(const MapFileLine&)>& onLine);
