// Sutherland-Hodgman against the box's four sides, one side at a time.
#include "import/geometry/PolygonClip.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Inside = std::function<bool(const GeoPoint&)>;
using Crossing = std::function<GeoPoint(const GeoPoint&, const GeoPoint&)>;

GeoRing clipToSide(const GeoRing& ring, const Inside& inside, const Crossing& crossing) {
    GeoRing out;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const GeoPoint& current = ring[i];
        const GeoPoint& previous = ring[(i + n - 1) % n];
        const bool in = inside(current), wasIn = inside(previous);
        if (in != wasIn) out.push_back(crossing(previous, current));
        if (in) out.push_back(current);
    }
    return out;
}

GeoPoint atLongitude(const GeoPoint& a, const GeoPoint& b, double longitude) {
    const double t = (longitude - a.longitude) / (b.longitude - a.longitude);
    return {a.latitude + t * (b.latitude - a.latitude), longitude};
}

GeoPoint atLatitude(const GeoPoint& a, const GeoPoint& b, double latitude) {
    const double t = (latitude - a.latitude) / (b.latitude - a.latitude);
    return {latitude, a.longitude + t * (b.longitude - a.longitude)};
}

GeoRing clipToBox(GeoRing ring, const Region& box) {
    ring = clipToSide(ring, [&](const GeoPoint& p) { return p.longitude >= box.west; },
                      [&](const GeoPoint& a, const GeoPoint& b) { return atLongitude(a, b, box.west); });
    ring = clipToSide(ring, [&](const GeoPoint& p) { return p.longitude <= box.east; },
                      [&](const GeoPoint& a, const GeoPoint& b) { return atLongitude(a, b, box.east); });
    ring = clipToSide(ring, [&](const GeoPoint& p) { return p.latitude >= box.south; },
                      [&](const GeoPoint& a, const GeoPoint& b) { return atLatitude(a, b, box.south); });
    return clipToSide(ring, [&](const GeoPoint& p) { return p.latitude <= box.north; },
                      [&](const GeoPoint& a, const GeoPoint& b) { return atLatitude(a, b, box.north); });
}

// The ring with each longitude within 180 degrees of the one before, so that a ring that
// crosses 180 degrees (Chukotka, an island split there) is one piece; a ring round a pole
// (Antarctica, closed along the pole) comes back a whole turn away and is kept as given.
GeoRing unwrappedRing(const GeoRing& ring) {
    GeoRing unwrapped = ring;
    for (size_t i = 1; i < unwrapped.size(); ++i) {
        double& x = unwrapped[i].longitude;
        const double before = unwrapped[i - 1].longitude;
        while (x - before > 180.0) x -= 360.0;
        while (x - before < -180.0) x += 360.0;
    }
    return std::fabs(unwrapped.back().longitude - unwrapped.front().longitude) > 180.0 ? ring : unwrapped;
}

}  // namespace

std::vector<GeoRing> clipPolygonToRegion(const GeoRing& given, const Region& region) {
    std::vector<GeoRing> pieces;
    if (given.size() < 3) return pieces;
    const GeoRing ring = unwrappedRing(given);
    double lowest = ring[0].longitude, highest = lowest;
    for (const GeoPoint& p : ring) {
        lowest = std::min(lowest, p.longitude);
        highest = std::max(highest, p.longitude);
    }
    const double firstShift = std::ceil((region.west - highest) / 360.0) * 360.0;
    for (double shift = firstShift; lowest + shift <= region.east; shift += 360.0) {
        GeoRing shifted = ring;
        for (GeoPoint& p : shifted) p.longitude += shift;
        GeoRing piece = clipToBox(std::move(shifted), region);
        if (piece.size() >= 3 && ringArea(piece) != 0.0) pieces.push_back(std::move(piece));
    }
    return pieces;
}

double ringArea(const GeoRing& ring) {
    double twice = 0.0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const GeoPoint& a = ring[i];
        const GeoPoint& b = ring[(i + 1) % n];
        twice += a.longitude * b.latitude - b.longitude * a.latitude;
    }
    return twice;
}
