// Plate boundaries as the pictures draw them: open lines at the surface, in the scene's
// units, each with the side its upper plate lies on where it is a subduction zone; and
// the reading of the plates file (format/InputFormats.h) that --plates names.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/SceneRecords.h"

// Where a boundary's upper (overriding) plate lies as one travels along the line: nowhere
// for a boundary without subduction, on the left for "EU/AF", on the right for "EU\AF".
enum class UpperPlate : uint8_t { none, left, right };

// The upper plate's side a title gives by its kind byte; none for any other title.
UpperPlate upperPlateOf(const char* title);

// One boundary: points[first, first + count) of its PlateBoundaries, in order of travel.
struct PlateLine {
    int first;
    int count;  // 2 or more
    UpperPlate upper;
};

struct PlateBoundaries {
    std::vector<MapPoint> points;  // x, y as the scene's; endsRing unused
    std::vector<PlateLine> lines;
};

// Reads the plates file at path as the scene's other files are read (lenient numbers,
// runs of commas as one), every point moved by minus (centreX, centreY) as the loader
// moved the scene, into plates. Prints "Trying to open plates file: PATH" first; false,
// after the line that says why, when the file cannot be opened or read whole. Points before
// any title make a boundary without subduction; a point line with fewer than two fields or
// a coordinate that is not finite is skipped, and a boundary of fewer than two points left out.
bool loadPlateBoundaries(const char* path, float centreX, float centreY, PlateBoundaries& plates);
