// The land's triangles from its rings: a ring's area covered once, a lake left as water,
// and corners the tessellator makes where rings cross kept where they belong.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw/LandFill.h"

namespace {

std::vector<MapPoint> square(float left, float bottom, float side) {
    return {{left, bottom, 0}, {left + side, bottom, 0}, {left + side, bottom + side, 0}, {left, bottom + side, 1}};
}

double area(const std::vector<float>& triangles) {
    double sum = 0.0;
    for (size_t i = 0; i + 5 < triangles.size(); i += 6)
        sum += std::fabs((triangles[i + 2] - triangles[i]) * (triangles[i + 5] - triangles[i + 1]) -
                         (triangles[i + 4] - triangles[i]) * (triangles[i + 3] - triangles[i + 1])) /
               2.0;
    return sum;
}

TEST(LandFill, RingsAreCoveredByTheOddRuleAndCrossingsStayInPlace) {
    std::vector<MapPoint> island = square(0, 0, 2);
    EXPECT_NEAR(area(landTriangles(island.data(), 4)), 4.0, 1e-5);
    // A lake in the island is water.
    std::vector<MapPoint> withLake = island;
    for (const MapPoint& p : square(0.5f, 0.5f, 1)) withLake.push_back(p);
    EXPECT_NEAR(area(landTriangles(withLake.data(), 8)), 3.0, 1e-5);
    // A ring that runs out and back over itself, as a landscape's open line does, covers nothing.
    std::vector<MapPoint> retraced = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 0, 1}};
    EXPECT_NEAR(area(landTriangles(retraced.data(), 4)), 0.0, 1e-9);
    // Forty squares in a chain away from the origin, each over the one before: hundreds of
    // crossings, whose corners the tessellator makes, every one inside the chain's box.
    std::vector<MapPoint> chain;
    for (int i = 0; i < 40; ++i) {
        const float step = static_cast<float>(i);
        for (const MapPoint& p : square(100.0f + 0.1f * step, 50.0f + 0.07f * step, 1)) chain.push_back(p);
    }
    const std::vector<float> triangles = landTriangles(chain.data(), static_cast<int>(chain.size()));
    ASSERT_GT(triangles.size(), 200u);
    for (size_t i = 0; i + 1 < triangles.size(); i += 2) {
        ASSERT_TRUE(triangles[i] >= 100.0f - 1e-3f && triangles[i] <= 104.9f + 1e-3f) << triangles[i];
        ASSERT_TRUE(triangles[i + 1] >= 50.0f - 1e-3f && triangles[i + 1] <= 53.73f + 1e-3f) << triangles[i + 1];
    }
}

}  // namespace
