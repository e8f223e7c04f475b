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
// are left out. The ring is taken as given, its longitudes in -180..180 (Natural Earth
// closes a ring that crosses 180 degrees along that meridian).
std::vector<GeoRing> clipPolygonToRegion(const GeoRing& ring, const Region& region);

// Twice the signed area a ring encloses in degrees squared, anticlockwise positive (x
// the longitude, y the latitude).
double ringArea(const GeoRing& ring);
