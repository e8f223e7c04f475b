// The map options in the real viewer: plate boundaries in their own colour with the
// teeth of a subduction zone on its upper plate's side; the land filled under the quakes
// and the sea behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw/Cameras.h"
#include "e2e/support/TremvisProcess.h"
#include "e2e/support/ViewProjection.h"
#include "support/ScratchFolder.h"

namespace {

// The plate boundaries' colour, (1, 0.35, 0.75).
bool isPlate(Rgb p) { return p.red == 255 && std::abs(p.green - 89) <= 1 && std::abs(p.blue - 191) <= 1; }

TEST(MapE2e, PlateBoundariesHaveTheirTeethOnTheUpperPlatesSide) {
    ScratchFolder folder;
    // Both run east through the square coast: the first's right-hand plate subducts
    // under its left-hand one (teeth to the north), the second's left-hand under its
    // right-hand one (teeth to the south).
    const std::string plates = folder.write("plates.txt",
                                            "latitude,longitude\n"
                                            "AA/BB\n2,-3\n2,3\n"
                                            "CC\\DD\n-2,-3\n-2,3\n");
    TremvisProcess tremvis(viewsSceneWith({"--plates", plates}));
    ASSERT_TRUE(tremvis.waitForWindows()) << tremvis.output() << tremvis.errorOutput();
    EXPECT_NE(tremvis.output().find("Trying to open plates file: " + plates), std::string::npos);
    const Screenshot shot = waitForScreenshot(tremvis.windows().main,
                                              [](const Screenshot& s) { return s.count(0, 0, 650, 650, isPlate) > 0; });
    for (const auto& [latitude, teethNorth] : std::vector<std::pair<double, bool>>{{2.0, true}, {-2.0, false}}) {
        SCOPED_TRACE(latitude);
        const PixelPosition west = projectToWindow(mainView, -2.5, latitude, 0.0);
        const PixelPosition east = projectToWindow(mainView, 2.5, latitude, 0.0);
        const int row = static_cast<int>(std::lround(west.y));
        const int left = static_cast<int>(west.x), right = static_cast<int>(east.x);
        EXPECT_GT(shot.count(left, row - 1, right, row + 2, isPlate), (right - left) * 3 / 4) << "the line itself";
        const int above = shot.count(left, row - 10, right, row - 1, isPlate);
        const int below = shot.count(left, row + 2, right, row + 11, isPlate);
        EXPECT_GT(teethNorth ? above : below, 20);
        EXPECT_EQ(teethNorth ? below : above, 0);
    }
    ASSERT_TRUE(sendKey(tremvis.windows().main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);

    TremvisProcess missing(viewsSceneWith({"--plates", folder.path("none.txt")}));
    EXPECT_EQ(missing.waitForExit(), 255);
    EXPECT_NE(missing.output().find("Could not open the plates file named \"" + folder.path("none.txt") + "\""),
              std::string::npos)
        << missing.output();
}

TEST(MapE2e, LandAndSeaFillUnderEverythingElse) {
    ScratchFolder folder;
    // The landscape's square again, as a land file gives it.
    const std::string land = folder.write("land.txt", "latitude,longitude\n-4,-4\n-4,4\n4,4\n4,-4\n");
    const auto isLand = [](Rgb p) { return p.red == 0x3b && p.green == 0x4a && p.blue == 0x2f; };
    const auto isSea = [](Rgb p) { return p.red == 0x0b && p.green == 0x1d && p.blue == 0x33; };
    Screenshot fromFile;
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "--land-file" : "the landscape's own ring");
        std::vector<std::string> options = {"--land", "#3b4a2f", "--sea", "#0b1d33"};
        if (withFile) options.insert(options.end(), {"--land-file", land});
        TremvisProcess tremvis(viewsSceneWith(options));
        ASSERT_TRUE(tremvis.waitForWindows()) << tremvis.output() << tremvis.errorOutput();
        const Screenshot shot = waitForScreenshot(tremvis.windows().main, [&](const Screenshot& s) {
            return s.count(0, 0, 650, 650, isLand) > 1000;
        });
        const PixelPosition inland = projectToWindow(mainView, 1.0, -1.0, 0.0);
        const PixelPosition offshore = projectToWindow(mainView, 6.0, 5.0, 0.0);
        EXPECT_TRUE(isLand(shot.at(static_cast<int>(inland.x), static_cast<int>(inland.y))));
        EXPECT_TRUE(isSea(shot.at(static_cast<int>(offshore.x), static_cast<int>(offshore.y))));
        // The magnitude 8 quake, red, is drawn over the land; the coast, white, too.
        const PixelPosition quake = projectToWindow(mainView, -2.0, 2.0, 0.0);
        EXPECT_TRUE(shot.anyNear(static_cast<int>(quake.x), static_cast<int>(quake.y), 40, isRed));
        EXPECT_GT(shot.count(0, 0, 650, 600, isWhite), 200);
        if (withFile) fromFile = shot;
        else EXPECT_TRUE(sameShot(shot, fromFile)) << "the square ring filled either way";
        ASSERT_TRUE(sendKey(tremvis.windows().main, "Escape"));
        EXPECT_EQ(tremvis.waitForExit(), 0);
    }
    TremvisProcess refused(viewsSceneWith({"--land", "chartreuse-ish"}));
    EXPECT_EQ(refused.waitForExit(), 255);
    EXPECT_EQ(refused.output(), "tremvis: option --land: expected a colour such as #2a4d1e or darkolivegreen, "
                                "found \"chartreuse-ish\"\n");
}

}  // namespace
