// The importer's ring steps: clipping rings to a box and thinning them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import/RingGeometry.h"

namespace {

// Rings as (longitude, latitude) pairs, the way GeoJSON writes them, to keep tables short.
GeoRing ring(std::initializer_list<std::pair<double, double>> lonLat) {
    GeoRing points;
    for (const auto& [lon, lat] : lonLat) points.push_back(GeoPoint{lat, lon});
    return points;
}

std::string text(const GeoRing& points) {
    std::string out;
    for (const GeoPoint& p : points) {
        char item[64];
        std::snprintf(item, sizeof item, "(%g %g)", p.longitude, p.latitude);
        out += item;
    }
    return out;
}

std::vector<std::string> texts(const std::vector<GeoRing>& rings) {
    std::vector<std::string> out;
    for (const GeoRing& r : rings) out.push_back(text(r));
    return out;
}

struct ClipCase {
    const char* name;
    GeoRing input;
    Region box;
    std::vector<std::string> expected;
};

TEST(ClipRingToRegion, Table) {
    const Region unit{0, 0, 10, 10};
    const ClipCase cases[] = {
        {"inside is unchanged", ring({{1, 1}, {2, 1}, {2, 2}}), unit, {"(1 1)(2 1)(2 2)"}},
        {"outside vanishes", ring({{11, 1}, {12, 1}, {12, 2}}), unit, {}},
        {"cut at a corner follows the box edges", ring({{5, 5}, {15, 5}, {15, 15}, {5, 15}}), unit,
         {"(5 10)(5 5)(10 5)(10 10)"}},
        {"cut through one side", ring({{-5, 2}, {5, 2}, {5, 4}, {-5, 4}}), unit, {"(0 2)(5 2)(5 4)(0 4)"}},
        {"around the whole box becomes the box", ring({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}), unit,
         {"(0 10)(0 0)(10 0)(10 10)"}},
        {"a vertex on the edge is not doubled", ring({{10, 5}, {12, 3}, {12, 7}}), unit, {}},
        // Source longitudes in -180..180 meet a box in degrees east, and the result is in the box's range.
        {"box in degrees east", ring({{-120, 35}, {-118, 35}, {-118, 37}, {-120, 37}}), Region{235, 31, 247, 43},
         {"(240 35)(242 35)(242 37)(240 37)"}},
        // A ring that crosses the date line, as a source may split it, is unwrapped before clipping.
        {"across the date line", ring({{179, 1}, {-179, 1}, {-179, 3}, {179, 3}}), Region{170, 0, 190, 10},
         {"(179 1)(181 1)(181 3)(179 3)"}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(clipRingToRegion(c.input, c.box)), c.expected);
    }
}

TEST(ThinRing, KeepsPointsTheSpacingApart) {
    const GeoRing dense = ring({{0, 0}, {0.4, 0}, {1, 0}, {1.5, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 0.3}});
    EXPECT_EQ(text(thinRing(dense, 0.9)), "(0 0)(1 0)(2 0)(2 1)(2 2)(1 2)(0 2)");  // (0 0.3) lies near the start
    EXPECT_EQ(text(thinRing(dense, 0.0)), text(dense));
    EXPECT_TRUE(thinRing(dense, 5.0).empty());  // fewer than 3 points are no ring
}

}  // namespace
