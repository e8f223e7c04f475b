// The importer's outline steps: cutting rings and lines to a box, closing edges, thinning,
// and the retraced loop that writes an open line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import/geometry/RingGeometry.h"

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

// "ring (..)" for each ring kept whole, then "line (..)" for each open line.
std::vector<std::string> texts(const GeoOutlines& outlines) {
    std::vector<std::string> out;
    for (const GeoRing& r : outlines.rings) out.push_back("ring " + text(r));
    for (const GeoLine& l : outlines.lines) out.push_back("line " + text(l));
    return out;
}

struct ClipCase {
    const char* name;
    GeoRing input;
    Region box;
    std::vector<std::string> expected;
};

// A ring round the South Pole that never touches it, its first point on 180 west.
const GeoRing polarRing = ring({{-180, -84.2}, {-90, -70}, {0, -66}, {90, -70}, {179, -84}});

TEST(ClipRingToRegion, Table) {
    const Region unit{0, 0, 10, 10};
    const ClipCase cases[] = {
        {"inside is unchanged", ring({{1, 1}, {2, 1}, {2, 2}}), unit, {"ring (1 1)(2 1)(2 2)"}},
        {"inside touching the edge is unchanged", ring({{0, 1}, {2, 1}, {0, 2}}), unit, {"ring (0 1)(2 1)(0 2)"}},
        {"outside vanishes", ring({{11, 1}, {12, 1}, {12, 2}}), unit, {}},
        // What lies inside is the coast up to the cuts; the box edge between them is no coast.
        {"cut at a corner gives the coast inside, no box edge", ring({{5, 5}, {15, 5}, {15, 15}, {5, 15}}), unit,
         {"line (5 10)(5 5)(10 5)"}},
        {"cut through one side", ring({{-5, 2}, {5, 2}, {5, 4}, {-5, 4}}), unit, {"line (0 2)(5 2)(5 4)(0 4)"}},
        {"in and out twice gives two lines",
         ring({{-5, 2}, {5, 2}, {5, 4}, {-5, 4}, {-5, 6}, {5, 6}, {5, 8}, {-5, 8}}), unit,
         {"line (0 2)(5 2)(5 4)(0 4)", "line (0 6)(5 6)(5 8)(0 8)"}},
        {"land around the whole box has no coast in it", ring({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}), unit, {}},
        {"a vertex touching the edge from outside is nothing", ring({{10, 5}, {12, 3}, {12, 7}}), unit, {}},
        // Source longitudes in -180..180 meet a box in degrees east, and the result is in the box's range.
        {"box in degrees east", ring({{-120, 35}, {-118, 35}, {-118, 37}, {-120, 37}}), Region{235, 31, 247, 43},
         {"ring (240 35)(242 35)(242 37)(240 37)"}},
        // A ring that crosses the date line, as a source may split it, is unwrapped before clipping.
        {"across the date line", ring({{179, 1}, {-179, 1}, {-179, 3}, {179, 3}}), Region{170, 0, 190, 10},
         {"ring (179 1)(181 1)(181 3)(179 3)"}},
        // Natural Earth splits land at 180 degrees and closes Antarctica along the pole.
        {"the edge along 180 degrees is no coast", ring({{170, 65}, {180, 65}, {180, 70}, {170, 70}}),
         Region{160, 60, 200, 75}, {"line (180 70)(170 70)(170 65)(180 65)"}},
        // A ring may also run down the meridian from 180 west to 180 east.
        {"an edge from 180 west to 180 east is no coast", ring({{-180, 71.5}, {180, 70.8}, {179, 70.8}, {179, 71.5}}),
         Region{170, 60, 190, 75}, {"line (180 70.8)(179 70.8)(179 71.5)(180 71.5)"}},
        {"crossing 180 along the coast is coast", ring({{179, 65}, {-180, 65}, {-179, 66}, {179, 66}}),
         Region{170, 60, 190, 75}, {"ring (179 65)(180 65)(181 66)(179 66)"}},
        {"the polar edges are no coast",
         ring({{-180, -90}, {-180, -70}, {0, -65}, {180, -70}, {180, -90}}), Region{-180, -90, 180, -60},
         {"line (-180 -70)(0 -65)(180 -70)"}},
        // Antarctica as world-atlas stitches it: round the pole, closed by a short step across
        // 180 degrees that the unwrapped ring must take as that step, never back across the map.
        {"a ring round the pole in a box of the source's range", polarRing, Region{-180, -90, 180, -60},
         {"line (-180 -84.2)(-90 -70)(0 -66)(90 -70)(179 -84)(180 -84.2)"}},
        {"a ring round the pole in a box of degrees east", polarRing, Region{0, -90, 360, -60},
         {"line (0 -66)(90 -70)(179 -84)(180 -84.2)(270 -70)(360 -66)"}},
        {"a ring round the pole in a box short of 180 degrees", polarRing, Region{-90, -90, -30, -60},
         {"line (-90 -70)(-30 -67.3333)"}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        GeoOutlines out;
        clipRingToRegion(c.input, c.box, out);
        EXPECT_EQ(texts(out), c.expected);
    }
}

TEST(SplitAtClosingEdges, WithoutABoxTheClosingEdgesAndTheStepsAcross180Go) {
    GeoOutlines out;
    splitAtClosingEdges(ring({{1, 1}, {2, 1}, {2, 2}}), out);
    splitAtClosingEdges(ring({{-180, -90}, {-180, -70}, {0, -65}, {180, -70}, {180, -90}}), out);
    splitAtClosingEdges(polarRing, out);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"ring (1 1)(2 1)(2 2)", "line (-180 -70)(0 -65)(180 -70)",
                                                    "line (-180 -84.2)(-90 -70)(0 -66)(90 -70)(179 -84)"}));
}

TEST(ClipLineToRegion, PiecesInsideTheBox) {
    const Region unit{0, 0, 10, 10};
    std::vector<GeoLine> lines;
    clipLineToRegion(ring({{-5, 5}, {5, 5}, {15, 5}}), unit, lines);
    clipLineToRegion(ring({{-5, 1}, {5, 1}, {5, 15}, {8, 15}, {8, 1}}), unit, lines);
    clipLineToRegion(ring({{11, 1}, {12, 2}}), unit, lines);
    std::vector<std::string> got;
    for (const GeoLine& line : lines) got.push_back(text(line));
    EXPECT_EQ(got, (std::vector<std::string>{"(0 5)(5 5)(10 5)", "(0 1)(5 1)(5 10)", "(8 10)(8 1)"}));
}

TEST(RetracedLoop, RunsBackWithoutRepeatingEitherEnd) {
    EXPECT_EQ(text(retracedLoop(ring({{0, 0}, {1, 0}}))), "(0 0)(1 0)");
    EXPECT_EQ(text(retracedLoop(ring({{0, 0}, {1, 0}, {2, 1}, {3, 3}}))), "(0 0)(1 0)(2 1)(3 3)(2 1)(1 0)");
}

TEST(ThinLine, KeepsBothEnds) {
    const GeoLine dense = ring({{0, 0}, {0.4, 0}, {1, 0}, {1.5, 0}, {2, 0}, {2.3, 0}});
    EXPECT_EQ(text(thinLine(dense, 0.9)), "(0 0)(1 0)(2.3 0)");  // (2 0) gives way to the end
    EXPECT_EQ(text(thinLine(ring({{0, 0}, {0.1, 0}}), 0.9)), "(0 0)(0.1 0)");
    EXPECT_TRUE(thinLine(ring({{0, 0}}), 0.9).empty());
}

TEST(ThinRing, KeepsPointsTheSpacingApart) {
    const GeoRing dense = ring({{0, 0}, {0.4, 0}, {1, 0}, {1.5, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 0.3}});
    EXPECT_EQ(text(thinRing(dense, 0.9)), "(0 0)(1 0)(2 0)(2 1)(2 2)(1 2)(0 2)");  // (0 0.3) lies near the start
    EXPECT_EQ(text(thinRing(dense, 0.0)), text(dense));
    EXPECT_TRUE(thinRing(dense, 5.0).empty());  // fewer than 3 points are no ring
}

}  // namespace
