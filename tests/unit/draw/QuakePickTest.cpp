// The quake under the pointer: the nearest drawn cross centre within the radius, what
// the window, the filter, the band and the camera hide left out, and the cross drawn
// on top winning a tie, on one thread or many.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "draw/Cameras.h"
#include "draw/QuakePick.h"

namespace {

QuakeRecord quakeAt(float x, float y, float magnitude) {
    QuakeRecord q{};
    q.position = SpacePoint{x, y, 0.0f};
    q.magnitude = magnitude;
    return q;
}

// A camera that puts scene (x, y) at window pixel (x, y) of a 100 x 100 window.
PickQuestion flatQuestion(const std::vector<QuakeRecord>& quakes) {
    PickQuestion q;
    q.quakes = quakes.data();
    q.quakeCount = static_cast<int>(quakes.size());
    q.endIndex = q.quakeCount;
    q.depthScale = 1.0f;
    q.depthDivisor = -1.0f;
    q.matrix = orthoMatrix(0.0, 100.0, 0.0, 100.0, -1000.0, 1000.0);
    q.width = 100;
    q.height = 100;
    return q;
}

TEST(QuakePickTest, PicksTheNearestDrawnCrossAndTheOneOnTop) {
    const std::vector<QuakeRecord> quakes = {
        quakeAt(10, 10, 4.0f),  // 0
        quakeAt(12, 10, 5.0f),  // 1: beside 0
        quakeAt(50, 50, 6.0f),  // 2
        quakeAt(50, 50, 3.0f),  // 3: on 2, later in the catalogue
        quakeAt(30, 30, 7.0f),  // 4
    };
    struct Row {
        const char* what;
        double x, y;
        void (*state)(PickQuestion&);
        int picked;
    };
    const Row rows[] = {
        {"the nearer of two", 11.4, 10.0, nullptr, 1},
        {"within the radius", 30.0, 37.9, nullptr, 4},
        {"beyond it", 30.0, 38.1, nullptr, -1},
        {"nothing near", 90.0, 90.0, nullptr, -1},
        {"the filter hides the nearer", 10.5, 10.0, [](PickQuestion& q) { q.minMagnitude = 5.0f; }, 1},
        {"a magnitude equal to the minimum is drawn", 10.0, 10.0, [](PickQuestion& q) { q.minMagnitude = 4.0f; }, 0},
        {"of two on one spot the later in the catalogue", 50.0, 50.0, nullptr, 3},
        {"biggest on top: the bigger", 50.0, 50.0, [](PickQuestion& q) { q.biggestOnTop = true; }, 2},
        {"outside the window", 50.0, 50.0, [](PickQuestion& q) { q.endIndex = 3; }, 2},
        {"the window is drawn over the past, biggest on top or not", 50.0, 50.0,
         [](PickQuestion& q) {
             q.pastFirst = 0;
             q.firstIndex = 3;
             q.biggestOnTop = true;
         },
         3},
        {"the past is drawn", 10.0, 10.0,
         [](PickQuestion& q) {
             q.pastFirst = 0;
             q.firstIndex = 3;
         },
         0},
        {"no past", 10.0, 10.0, [](PickQuestion& q) { q.pastFirst = q.firstIndex = 3; }, -1},
        {"under the status band", 10.0, 10.0, [](PickQuestion& q) { q.hiddenBelow = 20.0; }, -1},
        {"a smaller radius", 11.4, 10.0, [](PickQuestion& q) { q.radius = 0.5; }, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PickQuestion q = flatQuestion(quakes);
        q.pointerX = row.x;
        q.pointerY = row.y;
        if (row.state != nullptr) row.state(q);
        EXPECT_EQ(pickQuake(q, 1), row.picked);
    }
}

TEST(QuakePickTest, NothingBehindTheCameraIsPicked) {
    // The main camera stands at (0, -10, 15): a quake behind it, at the height 30
    // (a depth of -30 with a divisor of -1), projects somewhere on the window but is
    // not drawn there.
    std::vector<QuakeRecord> quakes = {quakeAt(1.0f, -20.0f, 5.0f)};
    quakes[0].position.depth = -30.0f;
    PickQuestion q = flatQuestion(quakes);
    q.matrix = mainViewMatrix(startUpView, 0.0f, aspectRatio);
    ASSERT_FALSE(projectedPoint(q.matrix, 1.0, -20.0, 30.0, q.width, q.height).inFront);
    // Where the perspective divide by its negative w would put it.
    const double* m = q.matrix.m;
    const double w = m[3] * 1.0 + m[7] * -20.0 + m[11] * 30.0 + m[15];
    q.pointerX = ((m[0] * 1.0 + m[4] * -20.0 + m[8] * 30.0 + m[12]) / w + 1.0) / 2.0 * q.width;
    q.pointerY = ((m[1] * 1.0 + m[5] * -20.0 + m[9] * 30.0 + m[13]) / w + 1.0) / 2.0 * q.height;
    EXPECT_EQ(pickQuake(q, 1), -1);
}

TEST(QuakePickTest, SharesOnManyThreadsPickAsOneThreadDoes) {
    // Crowded enough for every pointer to find several crosses within its radius,
    // with whole-number places and magnitudes so that ties happen.
    std::mt19937 random(29);
    std::uniform_int_distribution<int> place(0, 100);
    std::uniform_int_distribution<int> tenths(20, 80);
    std::vector<QuakeRecord> quakes;
    for (int i = 0; i < 300000; ++i)
        quakes.push_back(quakeAt(static_cast<float>(place(random)), static_cast<float>(place(random)),
                                 static_cast<float>(tenths(random)) / 10.0f));
    for (bool biggestOnTop : {false, true}) {
        for (double x : {0.0, 17.5, 50.0, 99.2}) {
            SCOPED_TRACE(testing::Message() << "biggest on top " << biggestOnTop << ", x " << x);
            PickQuestion q = flatQuestion(quakes);
            q.biggestOnTop = biggestOnTop;
            q.pastFirst = 0;
            q.firstIndex = 120000;
            q.minMagnitude = 3.0f;
            q.pointerX = x;
            q.pointerY = 100.0 - x;
            const int alone = pickQuake(q, 1);
            ASSERT_GE(alone, 0);
            EXPECT_EQ(pickQuake(q, 7), alone);
        }
    }
}

TEST(QuakePickTest, AClickMovesThreePixelsAtMost) {
    EXPECT_TRUE(isClick(100, 100, 100, 100));
    EXPECT_TRUE(isClick(100, 100, 103, 97));
    EXPECT_FALSE(isClick(100, 100, 104, 100));
    EXPECT_FALSE(isClick(100, 100, 100, 96));
}

}  // namespace
