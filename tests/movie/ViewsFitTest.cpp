// --fit in the real programs: boxes cut by tremvis-import region (Chile, tall; Indonesia,
// wide; Alaska across the date line; the whole world) open in the viewer, and record in
// the movie, with every view holding the whole coast, clear of the edges and filling the
// view; the f key gives the same pictures, and Home comes back to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "e2e/support/TremvisProcess.h"
#include "movie/MovieTestSupport.h"
#include "support/ScratchFolder.h"

namespace {

struct FitBox {
    const char* name;
    const char* box;
    std::string quakes;  // year,month,day,time,lat,lon,magnitude,depth lines, longitudes in the box's range
};

std::vector<FitBox> fitBoxes() {
    return {
        {"Chile", "-80,-56,-64,-17",
         "2010,2,27,063415.00,-36.1200,-72.9000,8.80,23.00\n2012,5,28,050714.00,-28.0400,-63.1000,6.70,586.00\n"},
        {"Indonesia", "94,-11,141,6",
         "2004,12,26,005853.00,3.3000,95.9800,9.10,30.00\n2018,8,19,005618.00,-8.3000,119.4000,6.30,540.00\n"},
        {"AlaskaAcrossTheDateLine", "170,50,230,72",
         "1964,3,28,033616.00,60.9000,212.5000,9.20,25.00\n1996,6,10,040335.00,51.5000,182.2000,7.90,33.00\n"},
        {"TheWholeWorld", "-180,-90,180,90",
         "2011,3,11,054624.00,38.3000,142.4000,9.10,29.00\n2018,8,19,001927.00,-18.1100,-178.1500,8.20,600.00\n"},
    };
}

void PrintTo(const FitBox& box, std::ostream* out) { *out << box.name; }

// The box of the white pixels (the coast) in [0, width) x [0, height): left, top,
// right, bottom, inclusive; right < left when there is none.
struct WhiteBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

WhiteBox whiteBox(int width, int height, const std::function<Rgb(int, int)>& at) {
    WhiteBox box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isWhite(at(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The coast in a view of width x height pixels (the lowest foot rows left to the status
// band): clear of every edge by a margin, so nothing is cut off, and where the view
// looks down on the map (filling) spanning at least 75 % of the width or of the height
// between the margins. A side view sees the coast edge-on, the box's depth and its near
// end filling the view instead.
void expectFramed(const WhiteBox& box, int width, int height, int footRows, bool filling = true) {
    ASSERT_GE(box.right, box.left) << "no coast drawn";
    const int margin = 2;
    EXPECT_GE(box.left, margin);
    EXPECT_GE(box.top, margin);
    EXPECT_LE(box.right, width - 1 - margin);
    EXPECT_LE(box.bottom, height - 1 - footRows - margin);
    const double across = static_cast<double>(box.right - box.left + 1) / width;
    const double upright = static_cast<double>(box.bottom - box.top + 1) / (height - footRows);
    if (filling) {
        EXPECT_GE(std::max(across, upright), 0.75)
            << "the coast spans " << across << " of the width and " << upright << " of the height";
    }
}

WhiteBox screenshotWhiteBox(const Screenshot& shot, int footRows) {
    return whiteBox(shot.width, shot.height - footRows, [&](int x, int y) { return shot.at(x, y); });
}

class ViewsFit : public ::testing::TestWithParam<FitBox> {
protected:
    void SetUp() override {
        const FitBox& box = GetParam();
        const std::string out = folder.path("region");
        const CommandResult region = runCommand({TREMVIS_IMPORT_BINARY, "region", "--box", box.box, "--out-dir", out},
                                                std::chrono::seconds(60));
        ASSERT_EQ(region.status, 0) << region.output;
        // No cities: every white pixel is coast, and no label runs past the box.
        const std::string header = "year,month,day,HHMMSS.hh,latitude,longitude,magnitude,depth\n";
        files = {out + "/landscape.txt", folder.write("quakes.txt", header + box.quakes),
                 folder.write("cities.txt", "latitude,longitude,name\n")};
    }

    std::vector<std::string> withOptions(const std::vector<std::string>& options) const {
        std::vector<std::string> arguments = files;
        arguments.insert(arguments.end(), options.begin(), options.end());
        return arguments;
    }

    ScratchFolder folder;
    std::vector<std::string> files;
};

TEST_P(ViewsFit, TheViewerFramesTheWholeCoastInEveryWindow) {
    TremvisProcess fitted(withOptions({"--fit"}));
    ASSERT_TRUE(fitted.waitForWindows()) << fitted.output() << fitted.errorOutput();
    const TremvisWindows& windows = fitted.windows();
    std::vector<Screenshot> shots;
    for (unsigned long window : {windows.main, windows.topDown, windows.south, windows.east}) {
        // The small windows draw their first frame after the main one.
        shots.push_back(waitForScreenshot(
            window, [](const Screenshot& s) { return screenshotWhiteBox(s, 0).right >= 0; }));
        const bool main = window == windows.main;
        SCOPED_TRACE(main ? "main" : "a fixed view");
        expectFramed(screenshotWhiteBox(shots.back(), main ? statusBandRows : 0), shots.back().width,
                     shots.back().height, main ? statusBandRows : 0, main || window == windows.topDown);
    }
    // A zoom and a turn, then Home: back to the fitted picture.
    ASSERT_TRUE(typeKeys(windows.main, {"a", "a", "x"}));
    ASSERT_TRUE(dragMouse(windows.main, 325, 325, 365, 345));
    const Screenshot moved =
        waitForScreenshot(windows.main, [&](const Screenshot& s) { return s.differsFrom(shots[0]); });
    ASSERT_TRUE(moved.differsFrom(shots[0]));
    ASSERT_TRUE(sendKey(windows.main, "Home"));
    EXPECT_TRUE(sameShot(waitForScreenshot(windows.main, [&](const Screenshot& s) { return sameShot(s, shots[0]); }),
                         shots[0]));

    ASSERT_TRUE(sendKey(windows.main, "Escape"));
    ASSERT_EQ(fitted.waitForExit(), 0);

    // Without --fit, f gives the same four pictures.
    TremvisProcess plain(files);
    ASSERT_TRUE(plain.waitForWindows());
    ASSERT_TRUE(sendKey(plain.windows().main, "f"));
    const TremvisWindows& keyed = plain.windows();
    const unsigned long keyedWindows[] = {keyed.main, keyed.topDown, keyed.south, keyed.east};
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        const Screenshot shot =
            waitForScreenshot(keyedWindows[i], [&](const Screenshot& s) { return sameShot(s, shots[i]); });
        EXPECT_TRUE(sameShot(shot, shots[i]));
    }
}

TEST_P(ViewsFit, TheMovieFramesTheWholeCoastInAWideFrameAndInEachView) {
    for (const char* views : {"main", "top", "south", "east"}) {
        SCOPED_TRACE(views);
        const std::string still = folder.path(std::string(views) + ".png");
        const MovieRun run = runMovie(withOptions({"-o", still, "--at", "2020-01-01", "--window-days", "36500",
                                                   "--size", "960x540", "--views", views, "--fit", "--quiet"}));
        ASSERT_EQ(run.status, 0) << run.errors;
        const RgbPicture frame = readPng(still);
        ASSERT_EQ(frame.width, 960);
        // The main view's status band stands as the viewer's does, in proportion.
        const int footRows = std::string(views) == "main" ? frame.height * statusBandRows / 650 : 0;
        const auto at = [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * frame.width + x) * 3;
            return Rgb{frame.rgb[i], frame.rgb[i + 1], frame.rgb[i + 2]};
        };
        const bool filling = std::string(views) == "main" || std::string(views) == "top";
        expectFramed(whiteBox(frame.width, frame.height - footRows, at), frame.width, frame.height, footRows, filling);
        // The two great quakes' crosses keep their start-up size on screen however far the
        // fit zooms out: a magnitude 9 spans some 24 pixels at 540 rows, not a fraction of one.
        int crossPixels = 0;
        for (int y = 0; y < frame.height - footRows; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const Rgb p = at(x, y);
                crossPixels += p.red == 255 && p.blue == 0 && p.green < 200 ? 1 : 0;
            }
        if (filling) {
            EXPECT_GT(crossPixels, 30) << "the crosses of magnitude 8 to 9";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, ViewsFit, ::testing::ValuesIn(fitBoxes()),
                         [](const ::testing::TestParamInfo<FitBox>& info) { return info.param.name; });

}  // namespace
