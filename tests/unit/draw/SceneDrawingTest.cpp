// The drawing's decisions, without a display: label fonts by window and zoom,
// cross geometry and colour, heights, the magnitude filter and the drawn range.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <cmath>
#include <limits>

#include "draw/SceneDrawing.h"

namespace {

TEST(LabelFont, FollowsZoomInTheMainWindowWithTheRowBoundaries) {
    struct Row {
        float zoom;
        void* font;
    };
    const Row rows[] = {
        {10.0f, GLUT_BITMAP_TIMES_ROMAN_24},
        {3.0001f, GLUT_BITMAP_TIMES_ROMAN_24},
        {3.0f, GLUT_BITMAP_HELVETICA_18},  // 3 itself falls to the next row
        {1.25f, GLUT_BITMAP_HELVETICA_18},
        {1.2499f, GLUT_BITMAP_9_BY_15},
        {1.0f, GLUT_BITMAP_9_BY_15},
        {0.7f, GLUT_BITMAP_9_BY_15},
        {0.6999f, GLUT_BITMAP_8_BY_13},
        {0.5f, GLUT_BITMAP_8_BY_13},
        {0.4999f, GLUT_BITMAP_HELVETICA_12},
        {0.25f, GLUT_BITMAP_HELVETICA_12},
        {0.2499f, GLUT_BITMAP_HELVETICA_10},
        {0.002f, GLUT_BITMAP_HELVETICA_10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zoom);
        EXPECT_EQ(labelFont(row.zoom, true), row.font);
    }
}

TEST(LabelFont, IsHelvetica10OutsideTheMainWindowWhateverTheZoom) {
    for (float zoom : {0.1f, 0.7f, 1.0f, 1.25f, 3.0f, 5.0f}) {
        SCOPED_TRACE(zoom);
        EXPECT_EQ(labelFont(zoom, false), GLUT_BITMAP_HELVETICA_10);
    }
}

TEST(CrossVertices, AreThreeAxisSegmentsInXYZOrderWithHalfLengthFromMagnitude) {
    const CrossVertices cross = crossVertices(1.0f, -2.0f, -3.0f, 5.0f);
    const float h = 5.0f * 0.026f;
    const float expected[6][3] = {
        {1.0f - h, -2.0f, -3.0f}, {1.0f + h, -2.0f, -3.0f},
        {1.0f, -2.0f - h, -3.0f}, {1.0f, -2.0f + h, -3.0f},
        {1.0f, -2.0f, -3.0f - h}, {1.0f, -2.0f, -3.0f + h},
    };
    for (int v = 0; v < 6; ++v) {
        SCOPED_TRACE(v);
        for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(cross.vertex[v][axis], expected[v][axis]);
    }
}

TEST(CrossColour, IsRedOneShadeGreenAndPassesShadeUnclamped) {
    for (float shade : {-0.3f, 0.0f, 0.6f, 1.0f, 1.4f}) {
        SCOPED_TRACE(shade);
        const Colour colour = crossColour(shade);
        EXPECT_EQ(colour.red, 1.0f);
        EXPECT_EQ(colour.green, shade);
        EXPECT_EQ(colour.blue, 0.0f);
    }
}

TEST(QuakeHeight, DividesTheScaledDepthAndIsZeroWhenNothingFiniteComesOut) {
    // Deeper quakes go lower: the divisor is minus the depth span.
    EXPECT_FLOAT_EQ(quakeHeight(10.0f, 8.0f, -40.0f), -2.0f);
    EXPECT_FLOAT_EQ(quakeHeight(30.0f, 8.0f, -40.0f), -6.0f);
    EXPECT_FLOAT_EQ(quakeHeight(0.0f, 8.0f, -40.0f), 0.0f);
    // The product is formed first: 3e38 * 8 overflows before the division would bring it back.
    EXPECT_EQ(quakeHeight(3e38f, 8.0f, -1e10f), 0.0f);
    // Every stored quake at depth 0 gives a divisor of 0: all crosses in the map plane.
    EXPECT_EQ(quakeHeight(0.0f, 8.0f, 0.0f), 0.0f);
    EXPECT_EQ(quakeHeight(12.0f, 8.0f, 0.0f), 0.0f);
    EXPECT_EQ(quakeHeight(12.0f, 8.0f, -0.0f), 0.0f);
    EXPECT_EQ(quakeHeight(12.0f, 8.0f, 1e-44f), 0.0f);
}

TEST(QuakeFilter, DrawsAMagnitudeEqualToTheMinimumAndNotOneBelow) {
    EXPECT_TRUE(quakePassesFilter(5.0f, 5.0f));
    EXPECT_TRUE(quakePassesFilter(5.1f, 5.0f));
    EXPECT_FALSE(quakePassesFilter(std::nextafter(5.0f, 0.0f), 5.0f));
    EXPECT_TRUE(quakePassesFilter(0.1f, 0.0f));
    EXPECT_FALSE(quakePassesFilter(std::numeric_limits<float>::quiet_NaN(), 0.0f));
}

TEST(DrawnQuakeRange, IsTheTimeWindowCutToTheRecordsThatExist) {
    struct Row {
        int firstIndex, endIndex, quakeCount;
        int first, end;
    };
    const Row rows[] = {
        {0, 4, 5, 0, 4},   // a window that ends before the last record
        {0, 5, 5, 0, 5},   // the whole catalogue
        {2, 2, 5, 2, 2},   // empty window
        {3, 1, 5, 3, 1},   // first past end: nothing
        {0, 7, 5, 0, 5},   // never past the last record
        {-2, 3, 5, 0, 3},  // never before the first
        {0, -1, 0, 0, -1}, // no quake at all
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.firstIndex << ".." << row.endIndex << " of " << row.quakeCount);
        const QuakeRange range = drawnQuakeRange(row.firstIndex, row.endIndex, row.quakeCount);
        EXPECT_EQ(range.first, row.first);
        EXPECT_EQ(range.end, row.end);
    }
}

}  // namespace

// A small view's labels: each is kept unless it covers one kept before it; one left
// out covers nothing, and labels that only touch both stay.
TEST(LabelsClearOfEachOther, KeepEachLabelThatCoversNoneKeptBefore) {
    const std::vector<LabelBox> boxes = {
        {0, 0, 40, 10},    // kept
        {30, 5, 40, 10},   // covers the first: left out
        {60, 8, 30, 10},   // covers only the one left out: kept
        {40, 0, 20, 10},   // touches the first on its right edge: kept
        {10, 10, 20, 10},  // touches the first's top: kept
        {35, 2, 2, 2},     // inside the first: left out
    };
    EXPECT_EQ(labelsClearOfEachOther(boxes), (std::vector<bool>{true, false, true, true, true, false}));
    EXPECT_TRUE(labelsClearOfEachOther({}).empty());
}
