// Cutting rings and lines to the box (Liang-Barsky per edge), closing edges, thinning.
#include "import/geometry/RingGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Natural Earth's closing edges lie exactly on 180 degrees or the pole; quantized TopoJSON
// brings them back to within a hair of it.
constexpr double closingTolerance = 1e-6;

bool near(double value, double target) { return std::fabs(value - target) <= closingTolerance; }

// The part of one edge inside the box, as parameters from 0 (its start) to 1 (its end).
struct EdgePiece {
    bool present = false;
    double from = 0.0;
    double to = 1.0;
    GeoPoint start{};
    GeoPoint end{};
};

GeoPoint along(const GeoPoint& a, const GeoPoint& b, double t) {
    if (t == 0.0) return a;
    if (t == 1.0) return b;
    return GeoPoint{a.latitude + t * (b.latitude - a.latitude), a.longitude + t * (b.longitude - a.longitude)};
}

// Liang-Barsky against the box; without a box the whole edge. A piece of no length where
// the edge only touches the box is absent.
EdgePiece pieceInside(const GeoPoint& a, const GeoPoint& b, const Region* box) {
    EdgePiece piece;
    if (box != nullptr) {
        const double dx = b.longitude - a.longitude;
        const double dy = b.latitude - a.latitude;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.longitude - box->west, box->east - a.longitude, a.latitude - box->south,
                             box->north - a.latitude};
        for (int k = 0; k < 4; ++k) {
            if (p[k] == 0.0) {
                if (q[k] < 0.0) return piece;
                continue;
            }
            const double t = q[k] / p[k];
            if (p[k] < 0.0) piece.from = std::max(piece.from, t);
            else piece.to = std::min(piece.to, t);
        }
        if (piece.from >= piece.to) return piece;
    }
    piece.present = true;
    piece.start = along(a, b, piece.from);
    piece.end = along(a, b, piece.to);
    return piece;
}

bool samePoint(const GeoPoint& a, const GeoPoint& b) {
    return a.latitude == b.latitude && a.longitude == b.longitude;
}

// Cuts the outline's edges (closed: the last point joins the first) to the box, leaving out
// the flagged closing edges. A closed outline all of whose edges lie whole inside goes to
// rings as it is; otherwise the runs of edge pieces that join end to start go to lines.
void cutOutline(const std::vector<GeoPoint>& points, bool closed, const std::vector<bool>& closing, const Region* box,
                GeoOutlines& out) {
    const size_t n = points.size();
    const size_t edges = closed ? n : (n == 0 ? 0 : n - 1);
    if (edges == 0) return;
    std::vector<EdgePiece> pieces(edges);
    bool whole = closed;
    bool any = false;
    for (size_t e = 0; e < edges; ++e) {
        if (!closing[e]) pieces[e] = pieceInside(points[e], points[(e + 1) % n], box);
        any = any || pieces[e].present;
        whole = whole && pieces[e].present && pieces[e].from == 0.0 && pieces[e].to == 1.0;
    }
    if (!any) return;
    if (whole) {
        out.rings.push_back(points);
        return;
    }
    const auto joins = [&](size_t before, size_t after) {
        return pieces[before].present && pieces[after].present && pieces[before].to == 1.0 && pieces[after].from == 0.0;
    };
    // A closed outline is walked from an edge that does not continue the one before it, so
    // no line is split where the walk wraps around.
    size_t first = 0;
    if (closed) {
        while (first < edges && joins((first + edges - 1) % edges, first)) ++first;
    }
    GeoLine current;
    const auto finish = [&]() {
        if (current.size() >= 2) out.lines.push_back(std::move(current));
        current.clear();
    };
    const auto add = [&](const GeoPoint& p) {
        if (current.empty() || !samePoint(current.back(), p)) current.push_back(p);
    };
    for (size_t j = 0; j < edges; ++j) {
        const size_t e = (first + j) % edges;
        if (!pieces[e].present) {
            finish();
            continue;
        }
        if (j == 0 || !joins((e + edges - 1) % edges, e)) {
            finish();
            add(pieces[e].start);
        }
        add(pieces[e].end);
    }
    finish();
}

std::vector<bool> closingEdges(const std::vector<GeoPoint>& points, bool closed) {
    const size_t n = points.size();
    std::vector<bool> closing(n, false);
    for (size_t e = 0; e + (closed ? 0 : 1) < n; ++e) closing[e] = isClosingEdge(points[e], points[(e + 1) % n]);
    return closing;
}

// The longitude x moved by whole turns to within 180 degrees of before.
double unwrappedAfter(double before, double x) {
    while (x - before > 180.0) x -= 360.0;
    while (x - before < -180.0) x += 360.0;
    return x;
}

// Cuts the outline at every whole-turn shift at which its unwrapped longitudes meet the box.
void cutToRegion(const std::vector<GeoPoint>& points, bool closed, const Region& region, GeoOutlines& out) {
    if (points.empty()) return;
    std::vector<bool> closing = closingEdges(points, closed);
    std::vector<GeoPoint> unwrapped = points;
    for (size_t i = 1; i < unwrapped.size(); ++i)
        unwrapped[i].longitude = unwrappedAfter(unwrapped[i - 1].longitude, unwrapped[i].longitude);
    // A ring round a pole (Antarctica as world-atlas stitches it, with no edges at the pole)
    // ends a whole turn from where it began, so its closing edge, a short step across 180
    // degrees, would run back across the whole map. It is a line instead, one turn long,
    // that ends where it began shifted by the turn: the shifts below repeat it as the box needs.
    if (closed) {
        const double closingLongitude = unwrappedAfter(unwrapped.back().longitude, unwrapped[0].longitude);
        if (closingLongitude != unwrapped[0].longitude) {
            unwrapped.push_back(GeoPoint{unwrapped[0].latitude, closingLongitude});
            closing.push_back(false);
            closed = false;
        }
    }
    double lowest = unwrapped[0].longitude;
    double highest = lowest;
    for (const GeoPoint& p : unwrapped) {
        lowest = std::min(lowest, p.longitude);
        highest = std::max(highest, p.longitude);
    }
    const double firstShift = std::ceil((region.west - highest) / 360.0) * 360.0;
    for (double shift = firstShift; lowest + shift <= region.east; shift += 360.0) {
        std::vector<GeoPoint> shifted = unwrapped;
        for (GeoPoint& p : shifted) p.longitude += shift;
        const size_t linesBefore = out.lines.size();
        cutOutline(shifted, closed, closing, &region, out);
        // A line a turn long goes on in the next turn's copy where this one ends: one line.
        if (linesBefore > 0 && linesBefore < out.lines.size() &&
            samePoint(out.lines[linesBefore - 1].back(), out.lines[linesBefore].front())) {
            GeoLine& before = out.lines[linesBefore - 1];
            before.insert(before.end(), out.lines[linesBefore].begin() + 1, out.lines[linesBefore].end());
            out.lines.erase(out.lines.begin() + static_cast<std::ptrdiff_t>(linesBefore));
        }
    }
}

}  // namespace

bool isClosingEdge(const GeoPoint& a, const GeoPoint& b) {
    // 180 east and 180 west are one meridian: a ring may run down it from one to the other.
    if (near(std::fabs(a.longitude), 180.0) && near(std::fabs(b.longitude), 180.0)) return true;
    for (double pole : {90.0, -90.0}) {
        if (near(a.latitude, pole) && near(b.latitude, pole)) return true;
    }
    return false;
}

void clipRingToRegion(const GeoRing& ring, const Region& region, GeoOutlines& out) {
    cutToRegion(ring, true, region, out);
}

void clipLineToRegion(const GeoLine& line, const Region& region, std::vector<GeoLine>& lines) {
    GeoOutlines out;
    cutToRegion(line, false, region, out);
    for (GeoLine& piece : out.lines) lines.push_back(std::move(piece));
}

void splitAtClosingEdges(const GeoRing& ring, GeoOutlines& out) {
    // Without a box the source's longitudes are written as they are, so an edge across 180
    // degrees (the step that closes a ring round a pole) would be drawn across the whole
    // map: it is left out like a closing edge.
    std::vector<bool> leftOut = closingEdges(ring, true);
    for (size_t e = 0; e < ring.size(); ++e) {
        if (std::fabs(ring[(e + 1) % ring.size()].longitude - ring[e].longitude) > 180.0) leftOut[e] = true;
    }
    cutOutline(ring, true, leftOut, nullptr, out);
}

GeoRing thinRing(const GeoRing& ring, double spacing) {
    if (spacing <= 0.0) return ring.size() >= 3 ? ring : GeoRing();
    GeoRing kept;
    const auto far = [spacing](const GeoPoint& a, const GeoPoint& b) {
        return std::hypot(a.latitude - b.latitude, a.longitude - b.longitude) >= spacing;
    };
    for (const GeoPoint& p : ring) {
        if (kept.empty() || far(kept.back(), p)) kept.push_back(p);
    }
    if (kept.size() > 1 && !far(kept.back(), kept.front())) kept.pop_back();
    if (kept.size() < 3) kept.clear();
    return kept;
}

GeoLine thinLine(const GeoLine& line, double spacing) {
    if (line.size() < 2) return GeoLine();
    if (spacing <= 0.0) return line;
    GeoLine kept;
    const auto far = [spacing](const GeoPoint& a, const GeoPoint& b) {
        return std::hypot(a.latitude - b.latitude, a.longitude - b.longitude) >= spacing;
    };
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (kept.empty() || far(kept.back(), line[i])) kept.push_back(line[i]);
    }
    const GeoPoint& last = line.back();
    if (kept.size() > 1 && !far(kept.back(), last)) kept.back() = last;
    else if (!samePoint(kept.back(), last)) kept.push_back(last);
    if (kept.size() < 2) kept.clear();
    return kept;
}

GeoRing retracedLoop(const GeoLine& line) {
    GeoRing loop = line;
    if (line.size() > 2) {
        for (size_t i = line.size() - 2; i >= 1; --i) loop.push_back(line[i]);
    }
    return loop;
}
