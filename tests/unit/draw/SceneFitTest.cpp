// The fit of the whole scene: boxes from a town to the whole world, through the very
// matrices the pictures are drawn with, land inside the area and fill it; the depth
// exaggeration puts the deepest quake at a readable fraction of the width.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "draw/Cameras.h"
#include "draw/Crosses.h"
#include "draw/SceneFit.h"

namespace {

SceneBounds box(float width, float height, float shallowKm, float deepKm, float centreX = 0.0f) {
    SceneBounds bounds;
    bounds.empty = false;
    bounds.minX = centreX - width / 2;
    bounds.maxX = centreX + width / 2;
    bounds.minY = -height / 2;
    bounds.maxY = height / 2;
    bounds.shallowestKm = shallowKm;
    bounds.deepestKm = deepKm;
    return bounds;
}

// The projected corners' box, as fractions of the picture.
struct Extent {
    double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
};

Extent projectedExtent(const Matrix4& transform, const SceneBounds& b, float depthScale, float divisor) {
    Extent e;
    const float zs[] = {0.0f, quakeHeight(b.deepestKm, depthScale, divisor),
                        quakeHeight(b.shallowestKm, depthScale, divisor)};
    for (float x : {b.minX, b.maxX})
        for (float y : {b.minY, b.maxY})
            for (float z : zs) {
                const ScreenPoint p = projectedPoint(transform, x, y, z, 1, 1);
                EXPECT_TRUE(p.inFront);
                e.left = std::min(e.left, p.x);
                e.right = std::max(e.right, p.x);
                e.bottom = std::min(e.bottom, p.y);
                e.top = std::max(e.top, p.y);
            }
    return e;
}

// Inside the area, and touching it on two opposite sides (to a thousandth), so the fit
// is as large as it can be.
void expectFills(const Extent& e, const FitArea& area) {
    constexpr double slack = 1e-3;
    EXPECT_GE(e.left, area.left - 1e-5);
    EXPECT_GE(e.bottom, area.bottom - 1e-5);
    EXPECT_LE(e.right, area.right + 1e-5);
    EXPECT_LE(e.top, area.top + 1e-5);
    const bool across = e.left - area.left < slack && area.right - e.right < slack;
    const bool upright = e.bottom - area.bottom < slack && area.top - e.top < slack;
    EXPECT_TRUE(across || upright) << e.left << " " << e.bottom << " " << e.right << " " << e.top;
}

struct FitCase {
    const char* name;
    SceneBounds bounds;
    double aspect;
    float turnX;
};

TEST(SceneFit, MainAndFixedViewsHoldTheWholeSceneAndFillTheirArea) {
    const FitCase cases[] = {
        {"California", box(13, 12, -3, 82), 1.0, 0.0f},
        {"Chile, tall", box(24, 40, 0, 300), 1.0, 0.0f},
        {"Indonesia, wide", box(46, 22, 0, 650), 16.0 / 9.0, 0.0f},
        {"Alaska across the date line", box(70, 22, 0, 250, 5.0f), 1.0, -25.0f},
        {"the whole world", box(360, 180, -5, 700), 1.0, 0.0f},
        {"the world in a tall frame", box(360, 180, 0, 700), 9.0 / 16.0, -25.0f},
        {"a town", box(0.2f, 0.1f, 0, 12), 1.0, 0.0f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float divisor = -(c.bounds.deepestKm + c.bounds.shallowestKm);
        View start = startUpView;
        start.rotationX = c.turnX;
        start.depthScale = fittedDepthScale(c.bounds, divisor);
        const View fitted = fittedMainView(c.bounds, divisor, start, c.aspect, mainFitArea);
        EXPECT_EQ(fitted.rotationX, c.turnX);
        EXPECT_EQ(fitted.depthScale, start.depthScale);
        expectFills(projectedExtent(mainViewMatrix(fitted, 0.0f, c.aspect), c.bounds, fitted.depthScale, divisor),
                    mainFitArea);
        for (int view : {topDownView, southView, eastView}) {
            SCOPED_TRACE(viewLayouts[view].title);
            const ViewFrame frame = fittedFixedView(view, c.bounds, start.depthScale, divisor, c.aspect, fixedFitArea);
            expectFills(projectedExtent(fixedViewMatrix(view, frame, c.aspect), c.bounds, start.depthScale, divisor),
                        fixedFitArea);
        }
    }
}

TEST(SceneFit, AMovingCameraKeepsTheMapInsideAllAlong) {
    const SceneBounds world = box(360, 180, 0, 700);
    const float divisor = -700.0f;
    View start = startUpView;
    start.rotationX = -25.0f;
    start.depthScale = fittedDepthScale(world, divisor);
    // A quarter-turn orbit while the camera tips from 25 to 50 degrees.
    const std::vector<FitPose> poses = posesBetween({-25.0f, 0.0f, 0.0f}, {-50.0f, 0.0f, 90.0f});
    ASSERT_EQ(poses.size(), 19u);
    const View fitted = fittedMainView(world, divisor, start, 16.0 / 9.0, mainFitArea, poses);
    for (float t : {0.0f, 0.2f, 0.5f, 1.0f}) {
        SCOPED_TRACE(t);
        View posed = fitted;
        posed.rotationX = -25.0f - 25.0f * t;
        Extent e;
        const Matrix4 transform = mainViewMatrix(posed, 90.0f * t, 16.0 / 9.0);
        for (float x : {world.minX, world.maxX})
            for (float y : {world.minY, world.maxY})
                for (float z : {0.0f, quakeHeight(700.0f, start.depthScale, divisor)}) {
                    const ScreenPoint p = projectedPoint(transform, x, y, z, 1, 1);
                    e.left = std::min(e.left, p.x);
                    e.right = std::max(e.right, p.x);
                    e.bottom = std::min(e.bottom, p.y);
                    e.top = std::max(e.top, p.y);
                }
        EXPECT_GE(e.left, mainFitArea.left - 0.02);
        EXPECT_LE(e.right, mainFitArea.right + 0.02);
        EXPECT_GE(e.bottom, mainFitArea.bottom - 0.02);
        EXPECT_LE(e.top, mainFitArea.top + 0.02);
    }
}

TEST(SceneFit, TheDeepestQuakeStandsAtAReadableFractionOfTheWidth) {
    struct Row {
        const char* name;
        SceneBounds bounds;
        float fraction;  // of the longer side
    };
    const Row rows[] = {
        // 82 km is 0.74 degrees, under a tenth of 13: raised to a tenth.
        {"California", box(13, 12, -3, 82), fittedDepthLeast},
        // 600 km is 5.4 degrees, 22 % of a 24-degree box: shown true.
        {"Tonga", box(24, 16, 0, 600), 600.0f / kmPerDegree / 24.0f},
        // 650 km in a 12-degree box would reach 49 %: held at a quarter.
        {"deep and small", box(12, 8, 0, 650), fittedDepthMost},
        {"the whole world", box(360, 180, 0, 700), fittedDepthLeast},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const float divisor = -(row.bounds.deepestKm + row.bounds.shallowestKm);
        const float scale = fittedDepthScale(row.bounds, divisor);
        const float width = std::max(row.bounds.maxX - row.bounds.minX, row.bounds.maxY - row.bounds.minY);
        EXPECT_NEAR(-quakeHeight(row.bounds.deepestKm, scale, divisor) / width, row.fraction, 1e-5);
    }
    EXPECT_EQ(fittedDepthScale(box(13, 12, 0, 0), 0.0f), startDepthScale) << "no depth at all";
    EXPECT_EQ(fittedDepthScale(box(13, 12, -2, -1), 3.0f), startDepthScale) << "nothing below the surface";
    EXPECT_EQ(fittedDepthScale(SceneBounds{}, -80.0f), startDepthScale) << "an empty scene";
}

}  // namespace
