// The four windows of the real tremvis under Xvfb: their titles, sizes and
// places, and what their pictures show of a small fixture scene.
//
// The fixture scene (views-*.txt): a coast square with corners at x, y = +-4;
// a magnitude 8 quake (red) at (-2, 2) and depth 10, a magnitude 3 quake
// (yellow) at (2, -2) and depth 30, the last record again the red one; the
// city "Middle" at the origin. Centring leaves x and y as they are, and the
// depths span 10 to 30, so depthDivisor is -40 and the depth scale of 8 puts
// the red cross at height -2 and the yellow one at -6.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "draw/Cameras.h"
#include "e2e/support/TremvisProcess.h"
#include "e2e/support/ViewProjection.h"

namespace {

std::vector<std::string> viewFixtures(const std::string& quakes = "views-quakes.txt") {
    return {fixturePath("views-landscape.txt"), fixturePath(quakes), fixturePath("views-cities.txt")};
}

unsigned long windowOf(const TremvisWindows& windows, int view) {
    const unsigned long ids[viewCount] = {windows.main, windows.topDown, windows.south, windows.east};
    return ids[view];
}

// A shot that shows the yellow cross, drawn first of all, and the white coast
// and label drawn after it: a fully drawn frame.
bool showsScene(const Screenshot& shot) { return showsAllOf(shot, {isYellow, isWhite}); }

void expectColourNear(const Screenshot& shot, int view, double x, double y, double z, bool (*colour)(Rgb),
                      const char* what) {
    const PixelPosition at = projectToWindow(view, x, y, z);
    SCOPED_TRACE(std::string(what) + " at pixel (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    EXPECT_TRUE(shot.anyNear(static_cast<int>(at.x), static_cast<int>(at.y), 2, colour));
}

class RenderE2eTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure()) {
            for (int view = 0; view < viewCount; ++view) {
                const std::string path = ::testing::TempDir() + "render-e2e-view" + std::to_string(view) + ".ppm";
                takeScreenshot(windowOf(tremvis.windows(), view)).savePpm(path);
                std::printf("screenshot kept in %s\n", path.c_str());
            }
            std::printf("tremvis output:\n%s%s\n", tremvis.output().c_str(), tremvis.errorOutput().c_str());
        }
    }

    TremvisProcess tremvis{viewFixtures()};
};

TEST_F(RenderE2eTest, FourWindowsHaveTheirTitlesSizesAndPlaces) {
    ASSERT_TRUE(tremvis.waitForWindows());
    for (int view = 0; view < viewCount; ++view) {
        const ViewLayout& layout = viewLayouts[view];
        SCOPED_TRACE(layout.title);
        const WindowGeometry geometry = windowGeometry(windowOf(tremvis.windows(), view));
        EXPECT_EQ(geometry.x, layout.x);
        EXPECT_EQ(geometry.y, layout.y);
        EXPECT_EQ(geometry.width, layout.width);
        EXPECT_EQ(geometry.height, layout.height);
    }
}

TEST_F(RenderE2eTest, EveryViewShowsCrossesCoastAndCityWhereItsCameraPutsThem) {
    ASSERT_TRUE(tremvis.waitForWindows());
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        const Screenshot shot = waitForScreenshot(windowOf(tremvis.windows(), view), showsScene);
        ASSERT_TRUE(showsScene(shot));
        expectColourNear(shot, view, -2.0, 2.0, -2.0, isRed, "magnitude 8 cross");
        expectColourNear(shot, view, 2.0, -2.0, -6.0, isYellow, "magnitude 3 cross");
        // The side views see the square edge on, in the plane of the coast.
        if (view == mainView || view == topDownView) {
            expectColourNear(shot, view, 0.0, 0.0, 0.0, isGreen, "city square");
        }
        expectColourNear(shot, view, 0.0, -4.0, 0.0, isWhite, "south coast edge");
        expectColourNear(shot, view, 4.0, 0.0, 0.0, isWhite, "east coast edge");
        expectColourNear(shot, view, -4.0, -4.0, 0.0, isWhite, "south-west coast corner");
        // Nothing but the scene: the picture is mostly the black clear colour.
        EXPECT_GT(shot.count(0, 0, shot.width, shot.height, isBlack), shot.width * shot.height * 9 / 10);
    }
}

// Measures the white label to the right of the city at the origin: the
// columns from its square's right edge on that hold white pixels in the rows
// just above the city's centre, where no coast line passes in these views.
int labelWidth(const Screenshot& shot, int view) {
    const PixelPosition city = projectToWindow(view, 0.0, 0.0, 0.0);
    const PixelPosition start = projectToWindow(view, 0.1, 0.0, 0.0);
    int first = -1;
    int last = -1;
    for (int x = static_cast<int>(start.x); x < shot.width; ++x) {
        if (shot.count(x, static_cast<int>(city.y) - 16, x + 1, static_cast<int>(city.y) + 1, isWhite) > 0) {
            if (first < 0) first = x;
            last = x;
        } else if (first >= 0 && x - last > 12) {
            break;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(RenderE2eTest, CityLabelsAreLargerInTheMainWindowThanInTheSmallOnes) {
    ASSERT_TRUE(tremvis.waitForWindows());
    const Screenshot main = waitForScreenshot(tremvis.windows().main, showsScene);
    const Screenshot topDown = waitForScreenshot(tremvis.windows().topDown, showsScene);
    // "Middle" in GLUT_BITMAP_9_BY_15 (zoom 1) advances 54 pixels; in
    // GLUT_BITMAP_HELVETICA_10 about 30.
    const int mainWidth = labelWidth(main, mainView);
    const int topDownWidth = labelWidth(topDown, topDownView);
    EXPECT_GE(mainWidth, 45);
    EXPECT_LE(mainWidth, 54);
    EXPECT_GE(topDownWidth, 20);
    EXPECT_LE(topDownWidth, 34);
}

TEST_F(RenderE2eTest, StatusBandAtTheFootOfTheMainWindowHoldsTheTwoRedTexts) {
    ASSERT_TRUE(tremvis.waitForWindows());
    const Screenshot shot = waitForScreenshot(tremvis.windows().main, showsScene);
    ASSERT_EQ(shot.height, 650);
    // The band's top edge lies about 35 pixels above the foot; inside it
    // there is nothing but black and the red text.
    const int bandTop = shot.height - statusBandRows;
    const int bandPixels = shot.width * (shot.height - bandTop);
    EXPECT_EQ(shot.count(0, bandTop, shot.width, shot.height, isBlack) +
                  shot.count(0, bandTop, shot.width, shot.height, isRed),
              bandPixels);
    // "Magnitude >= 0" from 2.8 per cent of the width, the dates from 66.4 per cent.
    EXPECT_GT(shot.count(15, bandTop, 160, shot.height, isRed), 100);
    EXPECT_EQ(shot.count(0, bandTop, 15, shot.height, isRed), 0);
    EXPECT_GT(shot.count(430, bandTop, shot.width, shot.height, isRed), 150);
    EXPECT_EQ(shot.count(200, bandTop, 428, shot.height, isRed), 0);
}

// The rows of the status band at the foot of a main-window shot.
Screenshot bandOf(const Screenshot& shot) {
    Screenshot band;
    band.width = shot.width;
    band.height = statusBandRows;
    const size_t start = static_cast<size_t>(shot.height - band.height) * shot.width;
    if (shot.pixels.size() >= start) band.pixels.assign(shot.pixels.begin() + start, shot.pixels.end());
    return band;
}

TEST_F(RenderE2eTest, TurningTheMainViewMovesItsSceneAloneAndEscEndsTheProgram) {
    ASSERT_TRUE(tremvis.waitForWindows());
    const TremvisWindows& windows = tremvis.windows();
    const Screenshot mainBefore = waitForScreenshot(windows.main, showsScene);
    Screenshot smallBefore[3];
    const unsigned long small[3] = {windows.topDown, windows.south, windows.east};
    for (int i = 0; i < 3; ++i) smallBefore[i] = waitForScreenshot(small[i], showsScene);

    ASSERT_TRUE(dragMouse(windows.main, 300, 300, 380, 340));
    const Screenshot mainAfter =
        waitForScreenshot(windows.main, [&](const Screenshot& shot) { return shot.differsFrom(mainBefore); });
    EXPECT_TRUE(mainAfter.differsFrom(mainBefore)) << "the drag turned the main view";
    EXPECT_FALSE(bandOf(mainAfter).differsFrom(bandOf(mainBefore))) << "the status line stays put";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(viewLayouts[topDownView + i].title);
        EXPECT_FALSE(takeScreenshot(small[i]).differsFrom(smallBefore[i]));
    }

    ASSERT_TRUE(sendKey(windows.main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), std::optional<int>(0));
    EXPECT_NE(tremvis.output().find("Exiting..."), std::string::npos);
}

// Processor time (user and system) the process has used, from /proc/PID/stat.
double processorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    // After the command name: state is field 3, utime 14 and stime 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number >= 14) ticks += std::stol(field);
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST_F(RenderE2eTest, AViewerAtRestDrawsNothingAndAChangeStillShowsInEveryWindow) {
    ASSERT_TRUE(tremvis.waitForWindows());
    for (int view = 0; view < viewCount; ++view) {
        ASSERT_TRUE(showsScene(waitForScreenshot(windowOf(tremvis.windows(), view), showsScene)));
    }
    // A viewer that redrew without pause kept more than a core busy here; one
    // that waits for changes wakes only for its four 50 ms timer chains.
    const double before = processorSeconds(tremvis.pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LT(processorSeconds(tremvis.pid()) - before, 0.5);

    std::vector<Screenshot> atRest;
    for (int view = 0; view < viewCount; ++view) atRest.push_back(takeScreenshot(windowOf(tremvis.windows(), view)));
    ASSERT_TRUE(sendKey(tremvis.windows().main, "x"));
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        const Screenshot changed = waitForScreenshot(windowOf(tremvis.windows(), view),
                                                     [&](const Screenshot& shot) { return shot.differsFrom(atRest[view]); });
        EXPECT_TRUE(changed.differsFrom(atRest[view]));
    }
}

TEST(RenderE2eFlatCatalogue, QuakesAllAtDepthZeroDrawInTheMapPlane) {
    // Every depth 0 makes depthDivisor 0: the crosses lie at height 0, on the
    // coast's plane, and the program draws on.
    TremvisProcess tremvis(viewFixtures("views-flat-quakes.txt"));
    ASSERT_TRUE(tremvis.waitForWindows());
    const auto showsRed = [](const Screenshot& shot) { return shot.count(0, 0, shot.width, shot.height, isRed) > 0; };
    for (int view : {southView, eastView}) {
        SCOPED_TRACE(viewLayouts[view].title);
        const Screenshot shot = waitForScreenshot(windowOf(tremvis.windows(), view), showsRed);
        expectColourNear(shot, view, -2.0, 2.0, 0.0, isRed, "cross at (-2, 2, 0)");
        expectColourNear(shot, view, 2.0, -2.0, 0.0, isRed, "cross at (2, -2, 0)");
        // Nothing red away from the plane z = 0.
        const PixelPosition low = projectToWindow(view, 0.0, 0.0, -1.0);
        EXPECT_EQ(shot.count(0, static_cast<int>(low.y), shot.width, shot.height, isRed), 0);
    }
    EXPECT_TRUE(tremvis.running());
}

TEST(RenderE2eNoScene, AMissingFileOpensNoWindowAndEndsWithMinusOne) {
    TremvisProcess tremvis({fixturePath("views-landscape.txt"), fixturePath("no-such-quakes.txt"),
                            fixturePath("views-cities.txt")});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(tremvis.waitForWindows());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "no wait for windows that never come";
    EXPECT_EQ(tremvis.waitForExit(), std::optional<int>(255));
    EXPECT_NE(tremvis.output().find("Could not open the earthquake data file named"), std::string::npos);
}

}  // namespace
