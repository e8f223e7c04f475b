// A frame of tremvis-movie, drawn without a display, against the viewer's window
// under Xvfb after the keys and drags that reach the same state: pixel for pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/support/TremvisProcess.h"
#include "movie/MovieTestSupport.h"
#include "draw/Cameras.h"
#include "support/ScratchFolder.h"

namespace {

// The movie fixture spans 49 years, so the viewer steps 17885 / 1800 = 9 days.
const char* const fixtureQuakes = "movie-quakes.txt";

// A float as the command line gives it back exactly (nine significant digits).
std::string exactly(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

struct Drag {
    int dx, dy;  // pixels, one motion event
};

struct IdentityCase {
    const char* name;
    std::vector<std::string> keys;     // typed into the main window, in order
    std::vector<Drag> drags;           // then dragged from its middle
    std::vector<std::string> options;  // the movie's options for the same state
    const char* to;                    // the movie ends on the frame whose window reaches this
    bool allViews;
    std::vector<std::string> both = {};  // options both programs take
    std::vector<std::string> viewerOptions = {};  // the viewer's own options for the state
    bool timeline = false;  // the viewer's Timeline window against the movie's strip
};

std::vector<IdentityCase> identityCases() {
    float zoom = 1.0f;
    for (int i = 0; i < 3; ++i) zoom += 0.07f;
    float depthScale = 8.0f;
    depthScale += 0.3f;
    const float turnY = static_cast<float>(-40) * 0.4f;  // dragged 40 pixels right: anchor - x
    const float turnX = static_cast<float>(-25) * 0.4f;  // then 25 down
    const std::vector<std::string> sixSteps(6, "g");
    std::vector<std::string> minimumKeys = {"4"};
    minimumKeys.insert(minimumKeys.end(), sixSteps.begin(), sixSteps.end());
    std::vector<std::string> turnedKeys = {"a", "a", "a", "x", "Left", "Up", "Up"};
    turnedKeys.insert(turnedKeys.end(), sixSteps.begin(), sixSteps.end());
    return {
        // H on the whole catalogue opens the window and cannot step back: the first frame.
        {"FirstFrame", {"h"}, {}, {}, "2000-01-31", false},
        // Six G steps: 54 days on, quakes behind the window and ahead of it.
        {"MidCatalogue", sixSteps, {}, {}, "2000-03-26", false},
        {"MagnitudeMinimum", minimumKeys, {}, {"--min-magnitude", "4"}, "2000-03-26", false},
        {"TurnedAndZoomed",
         turnedKeys,
         {{40, 0}, {0, 25}},
         {"--zoom", exactly(zoom), "--depth-scale", exactly(depthScale), "--turn-x", exactly(turnX), "--turn-y",
          exactly(turnY), "--pan-x", "0.25", "--pan-y", "-0.5"},
         "2000-03-26",
         false},
        {"FourViews", sixSteps, {}, {"--views", "all"}, "2000-03-26", true},
        {"PlatesTurnedAndZoomed", turnedKeys, {{40, 0}, {0, 25}},
         {"--zoom", exactly(zoom), "--depth-scale", exactly(depthScale), "--turn-x", exactly(turnX), "--turn-y",
          exactly(turnY), "--pan-x", "0.25", "--pan-y", "-0.5"},
         "2000-03-26", false, {"--plates", std::string(TREMVIS_SOURCE_DIR) + "/data/plates.txt"}},
        {"PlatesFittedInFourViews", {"h", "f"}, {}, {"--views", "all", "--fit"}, "2000-01-31", true,
         {"--plates", std::string(TREMVIS_SOURCE_DIR) + "/data/plates.txt"}},
        // The viewer's --start opens the window the movie's --from records first, of any
        // length, at the first quake on or after the day (10 February: none on the 9th).
        {"StartedThere", {}, {}, {"--from", "2000-02-09"}, "2000-02-10", false, {"--window-days", "45"},
         {"--start", "2000-02-09"}},
        // The Timeline window is the movie's strip under the map.
        {"TimelineStrip", sixSteps, {}, {}, "2000-05-25", false, {"--timeline", "--window-days", "90"}, {}, true},
        // The map's overlay, laid over the picture read back, is the same in both.
        {"GraticuleScaleBarNorthAndInsetTurned", turnedKeys, {{40, 0}, {0, 25}},
         {"--zoom", exactly(zoom), "--depth-scale", exactly(depthScale), "--turn-x", exactly(turnX), "--turn-y",
          exactly(turnY), "--pan-x", "0.25", "--pan-y", "-0.5"},
         "2000-03-26", false, {"--graticule", "--scale-bar", "--north", "--inset"}},
        {"LandAndSeaInFourViews", sixSteps, {}, {"--views", "all"}, "2000-03-26", true,
         {"--land", "darkolivegreen", "--sea", "#0b1d33", "--land-file",
          std::string(TREMVIS_SOURCE_DIR) + "/data/land.txt"}},
    };
}

void PrintTo(const IdentityCase& state, std::ostream* out) {
    *out << state.name;
}

class MovieFrameIdentity : public ::testing::TestWithParam<IdentityCase> {};

// The window's rectangle of the movie frame, with the count of pixels that differ
// from the window's own.
int differingPixels(const RgbPicture& frame, int left, int top, const Screenshot& window) {
    int differing = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const size_t at = (static_cast<size_t>(top + y) * frame.width + left + x) * 3;
            const Rgb own = window.at(x, y);
            if (own.red != frame.rgb[at] || own.green != frame.rgb[at + 1] || own.blue != frame.rgb[at + 2])
                ++differing;
        }
    }
    return differing;
}

TEST_P(MovieFrameIdentity, FrameEqualsTheViewersWindow) {
    const IdentityCase& state = GetParam();
    ScratchFolder folder;
    std::vector<std::string> arguments = sceneFiles(fixturePath(fixtureQuakes));
    arguments.insert(arguments.end(), {"-o", folder.path("%03d.png"), "--to", state.to, "--quiet"});
    arguments.insert(arguments.end(), state.options.begin(), state.options.end());
    arguments.insert(arguments.end(), state.both.begin(), state.both.end());
    const MovieRun run = runMovie(arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> frames = folder.names();
    ASSERT_FALSE(frames.empty());
    const RgbPicture frame = readPng(folder.path(frames.back()));
    ASSERT_EQ(frame.width, state.allViews ? 870 : 650);
    ASSERT_EQ(frame.height, (state.allViews ? 656 : 650) + (state.timeline ? 200 : 0));

    std::vector<std::string> viewerArguments = sceneFiles(fixturePath(fixtureQuakes));
    viewerArguments.insert(viewerArguments.end(), state.both.begin(), state.both.end());
    viewerArguments.insert(viewerArguments.end(), state.viewerOptions.begin(), state.viewerOptions.end());
    TremvisProcess tremvis(viewerArguments);
    ASSERT_TRUE(tremvis.waitForWindows());
    const unsigned long main = tremvis.windows().main;
    for (const std::string& key : state.keys) ASSERT_TRUE(sendKey(main, key));
    for (const Drag& drag : state.drags) ASSERT_TRUE(dragMouse(main, 325, 325, 325 + drag.dx, 325 + drag.dy, 1));

    const unsigned long windows[] = {main, tremvis.windows().topDown, tremvis.windows().south,
                                     tremvis.windows().east};
    const int views = state.allViews ? viewCount : 1;
    for (int view = 0; view < views; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        const ViewLayout& place = viewLayouts[view];
        const Screenshot shot = waitForScreenshot(windows[view], [&](const Screenshot& s) {
            return s.width == place.width && differingPixels(frame, place.x, place.y, s) == 0;
        });
        ASSERT_EQ(shot.width, place.width);
        ASSERT_EQ(shot.height, place.height);
        const int differing = differingPixels(frame, place.x, place.y, shot);
        if (differing != 0) shot.savePpm(std::string("/tmp/tremvis-movie-") + state.name + "-window.ppm");
        EXPECT_EQ(differing, 0) << "of " << shot.width * shot.height << " pixels";
    }
    if (!state.timeline) return;
    const unsigned long timeline = findWindow("Timeline");
    ASSERT_NE(timeline, 0u);
    const Screenshot shot = waitForScreenshot(timeline, [&](const Screenshot& s) {
        return s.width == 650 && s.height == 200 && differingPixels(frame, 0, 650, s) == 0;
    });
    ASSERT_EQ(shot.width, 650);
    ASSERT_EQ(shot.height, 200);
    const int differing = differingPixels(frame, 0, 650, shot);
    if (differing != 0) shot.savePpm(std::string("/tmp/tremvis-movie-") + state.name + "-timeline.ppm");
    EXPECT_EQ(differing, 0) << "of the timeline's " << shot.width * shot.height << " pixels";
}

INSTANTIATE_TEST_SUITE_P(States, MovieFrameIdentity, ::testing::ValuesIn(identityCases()),
                         [](const ::testing::TestParamInfo<IdentityCase>& info) { return info.param.name; });

}  // namespace
