// Rings cut to the box and thinned for the viewer's coast outline.
#pragma once

#include <vector>

#include "import/GeoRecords.h"
#include "common/Region.h"

// The parts of ring inside the box, longitudes in the box's range. The ring is first
// unwrapped (each longitude within 180 degrees of the one before) and tried at whole-turn
// shifts, so a source in -180..180 meets a box given in degrees east. Clipping is
// Sutherland-Hodgman against the four edges: a ring cut by the box follows the box edge
// between the cuts. Empty when nothing of the ring lies in the box.
std::vector<GeoRing> clipRingToRegion(const GeoRing& ring, const Region& region);

// Keeps the first point and every point at least spacing degrees (planar, in latitude and
// longitude) from the last one kept; the last point is dropped when it lies that close to
// the first. An empty ring when fewer than 3 points remain. A spacing of 0 keeps the ring.
GeoRing thinRing(const GeoRing& ring, double spacing);
