// The main window resized by the window system: the real tremvis is made larger,
// smaller and larger again with xdotool, and its pictures are read back with xwd.
// The first resize to a size must show what a later resize to the same size shows,
// and what a viewer that draws every frame anew shows, idle and after a key that
// changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/TremvisProcess.h"

namespace {

// The window's picture once it holds still at width x height: two shots 150 ms apart
// alike. Empty if it does not within ten seconds.
Screenshot stillShot(unsigned long window, int width, int height) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Screenshot shot = takeScreenshot(window);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Screenshot again = takeScreenshot(window);
        if (again.width == width && again.height == height && sameShot(shot, again)) return again;
        shot = std::move(again);
    }
    return {};
}

bool resize(unsigned long window, int width, int height) {
    return runCommand({"xdotool", "windowsize", "--sync", std::to_string(window), std::to_string(width),
                       std::to_string(height)})
               .status == 0;
}

struct Pictures {
    Screenshot start;        // 650 x 650, as the viewer opens
    Screenshot firstResize;  // then 900 x 600
    Screenshot afterKey;     // then the key 1, which changes nothing
    Screenshot back;         // then 650 x 650 again
    Screenshot laterResize;  // then 900 x 600 again
};

Pictures picturesThroughResizes(const std::vector<std::string>& environment) {
    TremvisProcess tremvis({fixturePath("views-landscape.txt"), fixturePath("views-quakes.txt"),
                            fixturePath("views-cities.txt")},
                           environment);
    Pictures pictures;
    if (!tremvis.waitForWindows()) {
        ADD_FAILURE() << "no windows" << tremvis.errorOutput();
        return pictures;
    }
    const TremvisWindows& windows = tremvis.windows();
    // The wider main window would lie under the column of small views, and xwd reads
    // what the screen shows: the small views move out of its way first.
    int row = 0;
    for (unsigned long view : {windows.topDown, windows.south, windows.east}) {
        EXPECT_EQ(runCommand({"xdotool", "windowmove", "--sync", std::to_string(view), "1000",
                              std::to_string(230 * row++)})
                      .status,
                  0);
    }
    pictures.start = stillShot(windows.main, 650, 650);
    EXPECT_TRUE(resize(windows.main, 900, 600));
    pictures.firstResize = stillShot(windows.main, 900, 600);
    EXPECT_TRUE(sendKey(windows.main, "1"));
    pictures.afterKey = stillShot(windows.main, 900, 600);
    EXPECT_TRUE(resize(windows.main, 650, 650));
    pictures.back = stillShot(windows.main, 650, 650);
    EXPECT_TRUE(resize(windows.main, 900, 600));
    pictures.laterResize = stillShot(windows.main, 900, 600);
    EXPECT_TRUE(sendKey(windows.main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
    return pictures;
}

// Saves a picture that differs from the one expected, for looking at.
void expectSame(const Screenshot& expected, const Screenshot& seen, const std::string& name) {
    EXPECT_TRUE(sameShot(expected, seen)) << name;
    if (!sameShot(expected, seen) && !seen.empty()) {
        const std::string stem = ::testing::TempDir() + "resize-" + name;
        expected.savePpm(stem + "-expected.ppm");
        seen.savePpm(stem + "-seen.ppm");
        std::printf("pictures kept in %s-expected.ppm and %s-seen.ppm\n", stem.c_str(), stem.c_str());
    }
}

TEST(ResizeE2e, TheFirstResizeShowsTheWholePictureOfTheNewSize) {
    const Pictures kept = picturesThroughResizes({});
    const Pictures drawn = picturesThroughResizes({"TREMVIS_REDRAW_EVERY_FRAME=1"});
    ASSERT_FALSE(kept.laterResize.empty());
    ASSERT_FALSE(drawn.laterResize.empty());

    // The status line's dates stand at the right of the main window: in the wider
    // window they lie past the old width, which a picture of the old size cuts off.
    const int foot = kept.firstResize.height - statusBandRows;
    EXPECT_GT(kept.firstResize.count(650, foot, 900, 600, isRed), 0);
    EXPECT_GT(drawn.firstResize.count(650, foot, 900, 600, isRed), 0);

    expectSame(kept.laterResize, kept.firstResize, "first-resize-against-later-resize");
    expectSame(drawn.firstResize, kept.firstResize, "first-resize-against-drawn-every-frame");
    expectSame(kept.firstResize, kept.afterKey, "key-after-first-resize");
    expectSame(kept.start, kept.back, "back-to-650");
    expectSame(drawn.laterResize, kept.laterResize, "later-resize-against-drawn-every-frame");
}

}  // namespace
