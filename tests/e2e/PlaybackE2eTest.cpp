// Playback in the real tremvis under Xvfb: P plays the fixture catalogue through to
// its end, the status dates move with the window, and the window ends paused with
// exactly the records of its own days drawn.
//
// The fixture (playback-quakes.txt, with the views-* coast square and city): a
// magnitude 3 quake (yellow) on 1 January 2000 at (-2, 2), and two magnitude 8 quakes
// (red) on 20 April at (2, -2) and on 1 May at (-2, -2), all at depth 10, so the depth
// scale of 8 puts every cross at height -4. The span of 121 days makes one-day steps.
// Playing opens 1 to 31 January and stops, one step after taking in 1 May, at
// 1 April to 1 May.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <tuple>

#include "draw/Cameras.h"
#include "support/TremvisProcess.h"
#include "support/ViewProjection.h"

namespace {

using namespace std::chrono_literals;

constexpr double crossHeight = -4.0;

struct Place {
    double x;
    double y;
};
constexpr Place firstQuake = {-2.0, 2.0};   // 1 January, yellow
constexpr Place aprilQuake = {2.0, -2.0};   // 20 April, red
constexpr Place lastQuake = {-2.0, -2.0};   // 1 May, red

bool redAt(const Screenshot& shot, Place place) {
    const PixelPosition at = projectToWindow(mainView, place.x, place.y, crossHeight);
    return shot.anyNear(static_cast<int>(at.x), static_cast<int>(at.y), 2, isRed);
}

bool anyYellow(const Screenshot& shot) {
    return shot.count(0, 0, shot.width, shot.height, isYellow) > 0;
}

bool yellowAtFirstQuake(const Screenshot& shot) {
    const PixelPosition at = projectToWindow(mainView, firstQuake.x, firstQuake.y, crossHeight);
    return shot.anyNear(static_cast<int>(at.x), static_cast<int>(at.y), 2, isYellow);
}

// The date text of the status band: its right-hand part, at the foot of the main window.
std::vector<Rgb> dateText(const Screenshot& shot) {
    std::vector<Rgb> pixels;
    for (int y = shot.height - statusBandRows; y < shot.height; ++y) {
        for (int x = 430; x < shot.width; ++x) pixels.push_back(shot.at(x, y));
    }
    return pixels;
}

struct RgbLess {
    bool operator()(const std::vector<Rgb>& a, const std::vector<Rgb>& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](Rgb p, Rgb q) {
            return std::tie(p.red, p.green, p.blue) < std::tie(q.red, q.green, q.blue);
        });
    }
};

class PlaybackE2eTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure()) {
            const std::string path = ::testing::TempDir() + "playback-e2e-main.ppm";
            takeScreenshot(tremvis.windows().main).savePpm(path);
            std::printf("screenshot kept in %s\ntremvis output:\n%s%s\n", path.c_str(), tremvis.output().c_str(),
                        tremvis.errorOutput().c_str());
        }
    }

    TremvisProcess tremvis{{fixturePath("views-landscape.txt"), fixturePath("playback-quakes.txt"),
                            fixturePath("views-cities.txt")}};
};

TEST_F(PlaybackE2eTest, PlayRunsToTheEndAndPausesWithTheLastRecordsDrawn) {
    ASSERT_TRUE(tremvis.waitForWindows());
    const unsigned long main = tremvis.windows().main;

    // The whole catalogue at start-up, the last record included.
    const Screenshot wholeCatalogue = waitForScreenshot(main, [](const Screenshot& shot) {
        return yellowAtFirstQuake(shot) && redAt(shot, aprilQuake) && redAt(shot, lastQuake);
    });
    ASSERT_TRUE(yellowAtFirstQuake(wholeCatalogue));
    ASSERT_TRUE(redAt(wholeCatalogue, aprilQuake));
    ASSERT_TRUE(redAt(wholeCatalogue, lastQuake));

    ASSERT_TRUE(sendKey(main, "p"));

    // Watch the play: the date text takes many values until the window has both red
    // quakes and not the yellow one, and stands still there.
    std::set<std::vector<Rgb>, RgbLess> datesSeen;
    datesSeen.insert(dateText(wholeCatalogue));
    Screenshot end;
    bool atRest = false;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!atRest && std::chrono::steady_clock::now() < deadline) {
        Screenshot shot = takeScreenshot(main);
        if (shot.empty()) continue;
        datesSeen.insert(dateText(shot));
        const bool atEnd = !anyYellow(shot) && redAt(shot, aprilQuake) && redAt(shot, lastQuake);
        atRest = atEnd && sameShot(shot, end);
        end = atEnd ? shot : Screenshot();
        if (atEnd && !atRest) std::this_thread::sleep_for(300ms);
    }
    ASSERT_TRUE(atRest) << "the window never came to rest over the last records";
    EXPECT_GE(datesSeen.size(), 4u) << "the status dates should change as the window moves";

    // Paused at the end: the window stays, and a forward step (G) moves nothing.
    ASSERT_TRUE(sendKey(main, "g"));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(sameShot(takeScreenshot(main), end));

    // One day back (H) lets 1 May go and keeps 20 April; G takes 1 May in again.
    ASSERT_TRUE(sendKey(main, "h"));
    const Screenshot dayBack = waitForScreenshot(main, [](const Screenshot& shot) { return !redAt(shot, lastQuake); });
    EXPECT_FALSE(redAt(dayBack, lastQuake));
    EXPECT_TRUE(redAt(dayBack, aprilQuake));
    EXPECT_FALSE(anyYellow(dayBack));
    EXPECT_NE(dateText(dayBack), dateText(end));
    ASSERT_TRUE(sendKey(main, "g"));
    EXPECT_TRUE(sameShot(waitForScreenshot(main, [&](const Screenshot& shot) { return sameShot(shot, end); }), end));

    // O shows the whole catalogue again, exactly as at start-up.
    ASSERT_TRUE(sendKey(main, "o"));
    EXPECT_TRUE(sameShot(
        waitForScreenshot(main, [&](const Screenshot& shot) { return sameShot(shot, wholeCatalogue); }),
        wholeCatalogue));

    ASSERT_TRUE(sendKey(main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
}

}  // namespace
