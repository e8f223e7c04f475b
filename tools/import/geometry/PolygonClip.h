// A ring taken as the polygon it encloses and cut to the box, edges along the box
// included, for the land's fill (land.txt); the coast's lines are RingGeometry's.
#pragma once

#include <vector>

#include "common/Region.h"
#include "import/GeoRecords.h"

// The parts of the ring's polygon inside the box, longitudes in the box's range: the ring
// as it is when it lies wholly inside, else the polygon cut to the box (Sutherland and
// Hodgman's way, which a rectangle leaves one ring, edges along the box between its
// pieces) at each whole-turn shift that meets the box. Rings of fewer than three points
// are left out. A ring that crosses 180 degrees is taken as one piece across it (each
// longitude within 180 degrees of the one before); a ring round a pole, which Natural Earth
// closes along 180 degrees and the pole, as it is given.
std::vector<GeoRing> clipPolygonToRegion(const GeoRing& ring, const Region& region);

// Twice the signed area a ring encloses in degrees squared, anticlockwise positive (x
// the longitude, y the latitude).
double ringArea(const GeoRing& ring);
