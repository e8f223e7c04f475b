// The controls in the real tremvis under Xvfb: keys typed into the main window (XTEST)
// change the pictures as the view settings say, keys typed into a small view and drags
// outside the main window change nothing, and Esc ends the program.
//
// The fixture scene (views-*.txt): a coast square with corners at x, y = +-4; a
// magnitude 8 quake (red) at (-2, 2) and depth 10, a magnitude 3 quake (yellow) at
// (2, -2) and depth 30; the city "Middle" at the origin. depthDivisor is -40, so a
// cross stands at height depth * depthScale / -40: -2 and -6 at the start-up scale of 8.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "draw/Cameras.h"
#include "support/TremvisProcess.h"
#include "support/ViewProjection.h"

namespace {

using namespace std::chrono_literals;

struct Quake {
    double x;
    double y;
    double depth;
    bool (*colour)(Rgb);
};
const Quake redQuake = {-2.0, 2.0, 10.0, isRed};
const Quake yellowQuake = {2.0, -2.0, 30.0, isYellow};

// The main view's transform on top of its camera: scale, pan, then the turns about
// y and x, in the order the matrices apply to a point.
struct MainView {
    double zoom = 1.0;
    double panX = 0.0;
    double panY = 0.0;
    double rotationXDegrees = 0.0;
    double rotationYDegrees = 0.0;
};

PixelPosition quakePixel(int view, const Quake& quake, double depthScale, const MainView& main = MainView()) {
    double x = quake.x;
    double y = quake.y;
    double z = quake.depth * depthScale / -40.0;
    if (view != mainView) return projectToWindow(view, x, y, z);
    x = main.zoom * x + main.panX;
    y = main.zoom * y + main.panY;
    z = main.zoom * z;
    const double ry = main.rotationYDegrees * M_PI / 180.0;
    const double turnedX = x * std::cos(ry) + z * std::sin(ry);
    const double turnedZ = -x * std::sin(ry) + z * std::cos(ry);
    const double rx = main.rotationXDegrees * M_PI / 180.0;
    const double turnedY = y * std::cos(rx) - turnedZ * std::sin(rx);
    z = y * std::sin(rx) + turnedZ * std::cos(rx);
    return projectToWindow(view, turnedX, turnedY, z);
}

bool crossAt(const Screenshot& shot, int view, const Quake& quake, double depthScale,
             const MainView& main = MainView()) {
    const PixelPosition at = quakePixel(view, quake, depthScale, main);
    return shot.anyNear(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)), 2, quake.colour);
}

// Both crosses in sight: a fully drawn frame in every view.
bool showsScene(const Screenshot& shot) { return showsAllOf(shot, {isYellow, isRed}); }

// Whether the two shots of a view show the same scene: in the main window the rows
// above the status band, whose magnitude text follows the digit keys.
bool sameScene(const Screenshot& a, const Screenshot& b, int view) {
    if (a.empty() || b.empty() || a.width != b.width || a.height != b.height) return false;
    const int rows = view == mainView ? a.height - statusBandRows : a.height;
    const auto end = a.pixels.begin() + static_cast<long>(rows) * a.width;
    return std::equal(a.pixels.begin(), end, b.pixels.begin());
}

// The left part of the status band, where "Magnitude >= n" stands.
bool sameMagnitudeText(const Screenshot& a, const Screenshot& b) {
    for (int y = a.height - statusBandRows; y < a.height; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (a.at(x, y) != b.at(x, y)) return false;
        }
    }
    return true;
}

std::vector<std::string> repeated(const std::string& key, int times) {
    return std::vector<std::string>(static_cast<size_t>(times), key);
}

class ControlsE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tremvis.waitForWindows());
        const TremvisWindows& found = tremvis.windows();
        windows = {found.main, found.topDown, found.south, found.east};
        for (int view = 0; view < viewCount; ++view) {
            start[view] = waitForScreenshot(windows[view], showsScene);
            ASSERT_TRUE(showsScene(start[view])) << viewLayouts[view].title;
        }
    }

    void TearDown() override {
        if (HasFailure()) {
            for (int view = 0; view < viewCount; ++view) {
                const std::string path = ::testing::TempDir() + "controls-e2e-view" + std::to_string(view) + ".ppm";
                takeScreenshot(windows[view]).savePpm(path);
                std::printf("screenshot kept in %s\n", path.c_str());
            }
            std::printf("tremvis output:\n%s%s\n", tremvis.output().c_str(), tremvis.errorOutput().c_str());
        }
    }

    // Waits for a shot of the view that accept takes, and says whether one came.
    template <typename Accept>
    bool viewShows(int view, Accept accept, std::chrono::milliseconds timeout = 10s) {
        return accept(waitForScreenshot(windows[view], accept, timeout));
    }

    // After a pause long enough for many frames, whether every view still shows expected.
    bool viewsStay(const Screenshot (&expected)[viewCount]) {
        std::this_thread::sleep_for(400ms);
        bool same = true;
        for (int view = 0; view < viewCount; ++view) {
            if (!sameShot(takeScreenshot(windows[view]), expected[view])) {
                ADD_FAILURE() << viewLayouts[view].title << " changed";
                same = false;
            }
        }
        return same;
    }

    TremvisProcess tremvis{{fixturePath("views-landscape.txt"), fixturePath("views-quakes.txt"),
                            fixturePath("views-cities.txt")}};
    std::vector<unsigned long> windows;
    Screenshot start[viewCount];
};

TEST_F(ControlsE2eTest, ZoomAndPanMoveOnlyTheMainPictureAndHomeBringsBackTheStart) {
    const unsigned long main = windows[mainView];
    MainView view;
    ASSERT_TRUE(typeKeys(main, repeated("a", 5)));
    view.zoom = 1.35;
    EXPECT_TRUE(viewShows(mainView, [&](const Screenshot& shot) {
        return crossAt(shot, mainView, redQuake, 8.0, view) && crossAt(shot, mainView, yellowQuake, 8.0, view);
    })) << "zoomed to 1.35";

    ASSERT_TRUE(typeKeys(main, {"Left", "Left", "Left", "Left", "Up", "Up"}));
    view.panX = 1.0;
    view.panY = -0.5;
    EXPECT_TRUE(viewShows(mainView, [&](const Screenshot& shot) {
        return crossAt(shot, mainView, redQuake, 8.0, view) && crossAt(shot, mainView, yellowQuake, 8.0, view);
    })) << "panned by (1, -0.5)";

    // The fixed views take no part in the main view's zoom and pan.
    for (int fixed : {topDownView, southView, eastView}) {
        EXPECT_TRUE(sameShot(takeScreenshot(windows[fixed]), start[fixed])) << viewLayouts[fixed].title;
    }

    ASSERT_TRUE(typeKeys(main, {"Home"}));
    EXPECT_TRUE(viewShows(mainView, [&](const Screenshot& shot) { return sameShot(shot, start[mainView]); }))
        << "Home should bring back the start-up picture exactly";
}

TEST_F(ControlsE2eTest, DigitsHideSmallQuakesInAllFourViews) {
    ASSERT_TRUE(typeKeys(windows[mainView], {"5"}));
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        EXPECT_TRUE(viewShows(view, [&](const Screenshot& shot) {
            return shot.count(0, 0, shot.width, shot.height, isYellow) == 0 && crossAt(shot, view, redQuake, 8.0);
        }));
    }
    EXPECT_FALSE(sameMagnitudeText(takeScreenshot(windows[mainView]), start[mainView]));

    // A minimum of 3 shows the magnitude 3 quake again (equal is drawn), and 0 brings
    // back the start-up status text.
    ASSERT_TRUE(typeKeys(windows[mainView], {"3"}));
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        EXPECT_TRUE(viewShows(view, [&](const Screenshot& shot) { return sameScene(shot, start[view], view); }));
    }
    EXPECT_FALSE(sameMagnitudeText(takeScreenshot(windows[mainView]), start[mainView]));
    ASSERT_TRUE(typeKeys(windows[mainView], {"0"}));
    EXPECT_TRUE(viewShows(mainView, [&](const Screenshot& shot) { return sameShot(shot, start[mainView]); }));
}

TEST_F(ControlsE2eTest, DepthScaleMovesTheCrossesInEveryView) {
    // Twenty X presses take the depth scale from 8 to 14.
    ASSERT_TRUE(typeKeys(windows[mainView], repeated("x", 20)));
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        EXPECT_TRUE(viewShows(view, [&](const Screenshot& shot) {
            return shot.differsFrom(start[view]) && crossAt(shot, view, yellowQuake, 14.0) &&
                   crossAt(shot, view, redQuake, 14.0);
        }));
    }
    // Twenty S presses bring the crosses back to their start-up heights.
    ASSERT_TRUE(typeKeys(windows[mainView], repeated("s", 20)));
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        EXPECT_TRUE(viewShows(view, [&](const Screenshot& shot) {
            return crossAt(shot, view, yellowQuake, 8.0) && crossAt(shot, view, redQuake, 8.0);
        }));
    }
}

TEST_F(ControlsE2eTest, KeysTypedIntoASmallViewChangeNothing) {
    ASSERT_TRUE(typeKeys(windows[topDownView], {"a", "5", "x", "Left", "Home", "p", "g", "Escape"}));
    ASSERT_TRUE(typeKeys(windows[eastView], {"z", "s", "7", "Down", "h", "Escape"}));
    EXPECT_TRUE(viewsStay(start));
    EXPECT_TRUE(tremvis.running());
}

TEST_F(ControlsE2eTest, DragTurnsOnlyTheMainView) {
    // 100 pixels to the right at 0.4 degrees a pixel: rotationY becomes -40.
    ASSERT_TRUE(dragMouse(windows[mainView], 300, 300, 400, 300));
    MainView turned;
    turned.rotationYDegrees = -40.0;
    EXPECT_TRUE(viewShows(mainView, [&](const Screenshot& shot) {
        return crossAt(shot, mainView, redQuake, 8.0, turned) && crossAt(shot, mainView, yellowQuake, 8.0, turned);
    }));
    Screenshot afterDrag[viewCount];
    afterDrag[mainView] = takeScreenshot(windows[mainView]);
    for (int fixed : {topDownView, southView, eastView}) {
        afterDrag[fixed] = takeScreenshot(windows[fixed]);
        EXPECT_TRUE(sameShot(afterDrag[fixed], start[fixed])) << viewLayouts[fixed].title;
    }

    // A drag inside a small view turns nothing.
    ASSERT_TRUE(dragMouse(windows[topDownView], 50, 50, 150, 120));
    EXPECT_TRUE(viewsStay(afterDrag));
}

// Everything the viewer writes on standard output from start to end: the loader's lines,
// then the goodbye, once (freeglut closing the windows as the process ends must not
// call the close callback again).
std::string wholeOutputEndedByGoodbye() {
    return "Trying to open landscape file: " + fixturePath("views-landscape.txt") +
           "\nTrying to open earthquake file: " + fixturePath("views-quakes.txt") +
           "\nTrying to open cities file: " + fixturePath("views-cities.txt") + "\n\nExiting...\n\n";
}

TEST_F(ControlsE2eTest, EscapeWritesItsLineOnceAndExitsWithZeroWhilePlaying) {
    ASSERT_TRUE(typeKeys(windows[mainView], {"p"}));
    ASSERT_TRUE(typeKeys(windows[mainView], {"Escape"}));
    EXPECT_EQ(tremvis.waitForExit(), 0);
    EXPECT_EQ(tremvis.output(), wholeOutputEndedByGoodbye());
}

// The window manager's close button on any of the four windows ends the viewer
// as Esc does: its line, an empty line, status 0.
class CloseButtonE2eTest : public ControlsE2eTest, public ::testing::WithParamInterface<int> {};

TEST_P(CloseButtonE2eTest, ClosingAWindowWritesTheEscapeLineOnceAndExitsWithZero) {
    ASSERT_TRUE(closeWithWindowManager(windows[GetParam()]));
    EXPECT_EQ(tremvis.waitForExit(), 0);
    EXPECT_EQ(tremvis.output(), wholeOutputEndedByGoodbye());
}

std::string windowName(const ::testing::TestParamInfo<int>& info) {
    const char* names[viewCount] = {"Main", "TopDown", "South", "East"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, CloseButtonE2eTest, ::testing::Range(0, static_cast<int>(viewCount)),
                         windowName);

}  // namespace
