// Sutherland-Hodgman clipping against the box and spacing-based thinning.
#include "import/RingGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// One clipping half-plane: points with inside(p) true are kept.
enum class Edge { west, east, south, north };

// The bounds are inclusive, so a vertex lying exactly on an edge is kept and counts as being on
// the inner side.
bool inside(const GeoPoint& p, Edge edge, const Region& box) {
    switch (edge) {
        case Edge::west: return p.longitude >= box.west;
        case Edge::east: return p.longitude <= box.east;
        case Edge::south: return p.latitude >= box.south;
        case Edge::north: return p.latitude <= box.north;
    }
    return false;
}

// Where the segment from a to b crosses the edge line; a and b lie on different sides.
GeoPoint crossing(const GeoPoint& a, const GeoPoint& b, Edge edge, const Region& box) {
    if (edge == Edge::west || edge == Edge::east) {
        const double x = edge == Edge::west ? box.west : box.east;
        // The divisor cannot be zero: one end passes the test for this edge and the other fails
        // it, so their longitudes differ. From 170 to 190 with the edge at 180, t is 0.5.
        const double t = (x - a.longitude) / (b.longitude - a.longitude);
        // The edge's own longitude is stored rather than interpolated, so rounding cannot leave
        // the new point outside the box.
        return GeoPoint{a.latitude + t * (b.latitude - a.latitude), x};
    }
    const double y = edge == Edge::south ? box.south : box.north;
    const double t = (y - a.latitude) / (b.latitude - a.latitude);
    return GeoPoint{y, a.longitude + t * (b.longitude - a.longitude)};
}

GeoRing clipAgainst(const GeoRing& ring, Edge edge, const Region& box) {
    GeoRing result;
    if (ring.empty()) return result;
    result.reserve(ring.size() + 4);
    // Starting from the last vertex makes the closing segment the first one tested, so the ring
    // need not repeat its first point.
    GeoPoint previous = ring.back();
    bool previousInside = inside(previous, edge, box);
    for (const GeoPoint& current : ring) {
        const bool currentInside = inside(current, edge, box);
        // The crossing goes in before the current vertex to keep ring order: an entering segment
        // adds both, a leaving one only the crossing.
        if (currentInside != previousInside) result.push_back(crossing(previous, current, edge, box));
        if (currentInside) result.push_back(current);
        previous = current;
        previousInside = currentInside;
    }
    return result;
}

bool samePoint(const GeoPoint& a, const GeoPoint& b) {
    return a.latitude == b.latitude && a.longitude == b.longitude;
}

GeoRing clipToBox(const GeoRing& ring, const Region& box) {
    GeoRing clipped = ring;
    // Each pass clips what the one before left, so the result lies within all four edges.
    for (Edge edge : {Edge::west, Edge::east, Edge::south, Edge::north}) clipped = clipAgainst(clipped, edge, box);
    // Cuts through a vertex on the edge give the same point twice.
    GeoRing unique;
    unique.reserve(clipped.size());
    for (const GeoPoint& p : clipped) {
        if (unique.empty() || !samePoint(unique.back(), p)) unique.push_back(p);
    }
    while (unique.size() > 1 && samePoint(unique.front(), unique.back())) unique.pop_back();
    if (unique.size() < 3) unique.clear();
    return unique;
}

}  // namespace

std::vector<GeoRing> clipRingToRegion(const GeoRing& ring, const Region& region) {
    std::vector<GeoRing> parts;
    if (ring.empty()) return parts;
    GeoRing unwrapped = ring;
    double lowest = unwrapped[0].longitude;
    double highest = lowest;
    for (size_t i = 1; i < unwrapped.size(); ++i) {
        // A reference, so the next vertex is compared with the shifted value: 179, -179, -178
        // become 179, 181, 182.
        double& x = unwrapped[i].longitude;
        const double before = unwrapped[i - 1].longitude;
        while (x - before > 180.0) x -= 360.0;
        while (x - before < -180.0) x += 360.0;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    // Every whole-turn shift at which the ring's longitudes meet the box is clipped.
    const double firstShift = std::ceil((region.west - highest) / 360.0) * 360.0;
    // The first shift is the smallest that brings the ring's highest longitude to the west edge or
    // past it. For a box from 170 to 190 and a ring from -175 to -170 it is 360, giving 185 to
    // 190; at 720 the ring starts at 545 and the loop ends.
    for (double shift = firstShift; lowest + shift <= region.east; shift += 360.0) {
        GeoRing shifted = unwrapped;
        for (GeoPoint& p : shifted) p.longitude += shift;
        GeoRing part = clipToBox(shifted, region);
        if (!part.empty()) parts.push_back(std::move(part));
    }
    return parts;
}

GeoRing thinRing(const GeoRing& ring, double spacing) {
    if (spacing <= 0.0) return ring.size() >= 3 ? ring : GeoRing();
    GeoRing kept;
    const auto far = [spacing](const GeoPoint& a, const GeoPoint& b) {
        // Distance is in plain degrees, with no scaling of longitude by latitude.
        return std::hypot(a.latitude - b.latitude, a.longitude - b.longitude) >= spacing;
    };
    for (const GeoPoint& p : ring) {
        // Measured from the last point kept, so small steps add up: with spacing 1, longitudes 0,
        // 0.6 and 1.2 on one latitude keep 0 and 1.2.
        if (kept.empty() || far(kept.back(), p)) kept.push_back(p);
    }
    // The ring closes on itself, so the last point must also be far enough from the first.
    if (kept.size() > 1 && !far(kept.back(), kept.front())) kept.pop_back();
    if (kept.size() < 3) kept.clear();
    return kept;
}
