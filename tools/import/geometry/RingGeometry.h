// Rings and lines cut to the box and thinned for the viewer's landscape.
#pragma once

#include <vector>

#include "import/GeoRecords.h"
#include "common/Region.h"

// True for an edge that Natural Earth adds to close a polygon, and that is no coast: both
// ends on the meridian of 180 degrees (east or west, either name for each end), or both at
// the same pole.
bool isClosingEdge(const GeoPoint& a, const GeoPoint& b);

// What of the ring lies in the box, longitudes in the box's range. The ring is first
// unwrapped (each longitude within 180 degrees of the one before) and tried at whole-turn
// shifts, so a source in -180..180 meets a box given in degrees east; a ring round a pole,
// whose unwrapped end lies a turn from its start, is cut as a line a turn long, closed by
// that short step across 180 degrees (never by an edge across the map). A ring wholly inside
// with no closing edge is kept whole in rings; otherwise only its boundary inside the box,
// closing edges left out, goes to lines as open lines, so the box edge is never drawn as
// coast. Nothing is added when no edge of the ring reaches into the box.
void clipRingToRegion(const GeoRing& ring, const Region& region, GeoOutlines& out);

// The pieces of an open line inside the box, closing edges left out, added to lines.
void clipLineToRegion(const GeoLine& line, const Region& region, std::vector<GeoLine>& lines);

// The ring, or its pieces without the closing edges and the edges across 180 degrees when
// it has any: what is coast of a ring when no box is given.
void splitAtClosingEdges(const GeoRing& ring, GeoOutlines& out);

// Keeps the first point and every point at least spacing degrees (planar, in latitude and
// longitude) from the last one kept; the last point is dropped when it lies that close to
// the first. An empty ring when fewer than 3 points remain. A spacing of 0 keeps the ring.
GeoRing thinRing(const GeoRing& ring, double spacing);

// The same for an open line, whose last point is always kept (in place of the one kept
// before it when those two lie closer than spacing). Empty when fewer than 2 points remain.
GeoLine thinLine(const GeoLine& line, double spacing);

// The line as a closed ring that runs out and back over itself: A, ..., B, ..., back to the
// point after A, so that closing it draws exactly the line's segments (B not repeated).
GeoRing retracedLoop(const GeoLine& line);
