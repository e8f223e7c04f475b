// The main window resized by the window system: the real tremvis is made larger,
// smaller and larger again with xdotool, and its pictures are read back with xwd.
// The first resize to a size must show what a later resize to the same size shows,
// and what a viewer that draws every frame anew shows, idle and after a key that
// changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/TremvisProcess.h"

namespace {

// The window's picture once it has held still at width x height for a second: shots
// every 100 ms all alike. Empty if it does not within fifteen seconds.
Screenshot stillShot(unsigned long window, int width, int height) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    Screenshot still = takeScreenshot(window);
    auto since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Screenshot shot = takeScreenshot(window);
        if (shot.width != width || shot.height != height || !sameShot(shot, still)) {
            still = std::move(shot);
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since >= std::chrono::seconds(1)) {
            return still;
        }
    }
    return {};
}

bool resize(unsigned long window, int width, int height) {
    return runCommand({"xdotool", "windowsize", "--sync", std::to_string(window), std::to_string(width),
                       std::to_string(height)})
               .status == 0;
}

struct Step {
    const char* what;
    std::function<bool(unsigned long mainWindow)> act;
    int width;  // the main window's size after it
    int height;
};

const std::vector<Step> walk = {
    {"as the viewer opens", [](unsigned long) { return true; }, 650, 650},
    {"first resize to 900 x 600", [](unsigned long main) { return resize(main, 900, 600); }, 900, 600},
    {"the key 1, which changes nothing", [](unsigned long main) { return sendKey(main, "1"); }, 900, 600},
    {"back to 650 x 650", [](unsigned long main) { return resize(main, 650, 650); }, 650, 650},
    {"later resize to 900 x 600", [](unsigned long main) { return resize(main, 900, 600); }, 900, 600},
};

// Takes a viewer through the walk; after each step, see(step, main window) looks at it.
void walkThrough(const std::vector<std::string>& environment,
                 const std::function<void(size_t step, unsigned long mainWindow)>& see) {
    TremvisProcess tremvis({fixturePath("views-landscape.txt"), fixturePath("views-quakes.txt"),
                            fixturePath("views-cities.txt")},
                           environment);
    ASSERT_TRUE(tremvis.waitForWindows()) << tremvis.errorOutput();
    const TremvisWindows& windows = tremvis.windows();
    // The wider main window would lie under the column of small views, and xwd reads
    // what the screen shows: the small views move out of its way first.
    int row = 0;
    for (unsigned long view : {windows.topDown, windows.south, windows.east}) {
        ASSERT_EQ(runCommand({"xdotool", "windowmove", "--sync", std::to_string(view), "1000",
                              std::to_string(230 * row++)})
                      .status,
                  0);
    }
    for (size_t step = 0; step < walk.size(); ++step) {
        SCOPED_TRACE(walk[step].what);
        ASSERT_TRUE(walk[step].act(windows.main));
        see(step, windows.main);
    }
    EXPECT_TRUE(sendKey(windows.main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
}

// A viewer that draws every frame anew (TREMVIS_REDRAW_EVERY_FRAME=1) gives the pictures
// each step must show; the viewer with its kept pictures must come to show each of them
// and stay there. Showing its first frame after the first resize again, cut at the old
// width, it never does.
TEST(ResizeE2e, TheFirstResizeShowsTheWholePictureOfTheNewSize) {
    std::vector<Screenshot> drawn;
    walkThrough({"TREMVIS_REDRAW_EVERY_FRAME=1"}, [&](size_t step, unsigned long main) {
        drawn.push_back(stillShot(main, walk[step].width, walk[step].height));
    });
    ASSERT_EQ(drawn.size(), walk.size());
    for (const Screenshot& shot : drawn) ASSERT_FALSE(shot.empty()) << "a picture did not hold still";
    // The status line's dates stand at the right of the main window: in the wider window
    // they lie past the old width, where a picture of the old size ends.
    EXPECT_GT(drawn[1].count(650, drawn[1].height - statusBandRows, 900, 600, isRed), 0);
    EXPECT_TRUE(sameShot(drawn[1], drawn[4])) << "a viewer drawing every frame drew the two resizes unlike";
    EXPECT_TRUE(sameShot(drawn[0], drawn[3]));

    walkThrough({}, [&](size_t step, unsigned long main) {
        const Screenshot& expected = drawn[step];
        Screenshot seen = waitForScreenshot(main, [&](const Screenshot& shot) { return sameShot(shot, expected); },
                                            std::chrono::seconds(10));
        if (sameShot(seen, expected)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            seen = takeScreenshot(main);
        }
        EXPECT_TRUE(sameShot(seen, expected));
        if (!sameShot(seen, expected) && !seen.empty()) {
            const std::string stem = ::testing::TempDir() + "resize-" + std::to_string(step);
            expected.savePpm(stem + "-drawn.ppm");
            seen.savePpm(stem + "-kept.ppm");
            std::printf("pictures kept in %s-drawn.ppm and %s-kept.ppm\n", stem.c_str(), stem.c_str());
        }
    });
}

}  // namespace
