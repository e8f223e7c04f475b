// The land's polygons for the fill under the map: rings in the landscape file's own form
// (the land.txt that tremvis-import region writes), read as the scene's files are read.
#pragma once

#include <vector>

#include "scene/SceneRecords.h"

// Reads the rings of the file at path (after its header, "latitude,longitude" points, a
// line without a comma closing a ring, the last ring closed at the end), every point moved
// by minus (centreX, centreY) as the loader moved the scene, into points, each ring's last
// point flagged endsRing. Prints "Trying to open land file: PATH" first; false, after the
// line that says why, when the file cannot be opened or read whole. A point line with fewer
// than two fields or a coordinate that is not finite is skipped.
bool loadLandRings(const char* path, float centreX, float centreY, std::vector<MapPoint>& points);
