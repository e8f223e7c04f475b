// The kept pictures change how often the scene is drawn, never what a window
// shows: the real tremvis, with its kept pictures and with them switched off
// (TREMVIS_REDRAW_EVERY_FRAME=1), is taken through the same controls, and
// after each one all four windows must show the very same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "draw/Cameras.h"
#include "e2e/support/TremvisProcess.h"

namespace {

using Shots = std::vector<Screenshot>;  // by ViewIndex

std::vector<unsigned long> idsOf(const TremvisWindows& found) {
    return {found.main, found.topDown, found.south, found.east};
}

Shots shotsOf(const std::vector<unsigned long>& windows) {
    Shots shots;
    for (unsigned long window : windows) shots.push_back(takeScreenshot(window));
    return shots;
}

bool sameShots(const Shots& a, const Shots& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!sameShot(a[i], b[i])) return false;
    }
    return true;
}

bool showsSomething(const Screenshot& shot) {
    return shot.count(0, 0, shot.width, shot.height, [](Rgb pixel) { return !isBlack(pixel); }) > 0;
}

// The four pictures once they hold still: two rounds of shots 150 ms apart
// alike, and the main picture unlike the one before the control. Playback
// holds still only once it has passed the last quake. At start every window
// must have shown its first picture: on a loaded machine a window can still be
// black for longer than one round, and two black rounds are alike too.
Shots settledShots(const std::vector<unsigned long>& windows, const Screenshot& mainBefore) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    Shots shots = shotsOf(windows);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Shots again = shotsOf(windows);
        const bool moved = mainBefore.empty() ? std::all_of(again.begin(), again.end(), showsSomething)
                                              : again[mainView].differsFrom(mainBefore);
        if (moved && sameShots(shots, again)) return again;
        shots = std::move(again);
    }
    return {};
}

struct Control {
    const char* what;
    std::function<bool(const std::vector<unsigned long>& windows)> act;
};

std::function<bool(const std::vector<unsigned long>&)> key(const std::string& name) {
    return [name](const std::vector<unsigned long>& windows) { return sendKey(windows[mainView], name); };
}

// One run of the viewer through every control; the settled pictures after each.
std::vector<Shots> picturesThrough(const std::vector<Control>& controls, const std::vector<std::string>& environment) {
    TremvisProcess tremvis({fixturePath("views-landscape.txt"), fixturePath("playback-quakes.txt"),
                            fixturePath("views-cities.txt")},
                           environment);
    std::vector<Shots> pictures;
    if (!tremvis.waitForWindows()) {
        ADD_FAILURE() << "no windows" << tremvis.errorOutput();
        return pictures;
    }
    const std::vector<unsigned long> windows = idsOf(tremvis.windows());
    Screenshot mainBefore;
    for (const Control& control : controls) {
        SCOPED_TRACE(control.what);
        if (!control.act(windows)) {
            ADD_FAILURE() << "control not sent";
            break;
        }
        pictures.push_back(settledShots(windows, mainBefore));
        if (pictures.back().empty()) {
            ADD_FAILURE() << "pictures did not settle";
            break;
        }
        mainBefore = pictures.back()[mainView];
    }
    return pictures;
}

TEST(PictureCacheE2e, EveryWindowShowsThePixelsOfADrawingEveryFrame) {
    const std::vector<Control> controls = {
        {"start", [](const std::vector<unsigned long>&) { return true; }},
        {"A zoom in", key("a")},
        {"Z zoom out", key("z")},
        {"X depth more", key("x")},
        {"S depth less", key("s")},
        {"Left pan", key("Left")},
        {"Up pan", key("Up")},
        {"5 minimum magnitude", key("5")},
        {"0 every magnitude", key("0")},
        {"drag", [](const std::vector<unsigned long>& windows) {
             return dragMouse(windows[mainView], 300, 300, 360, 340);
         }},
        {"G step later", key("g")},
        {"G step later again", key("g")},
        {"H step earlier", key("h")},
        {"Home", key("Home")},
        {"P play to the end", key("p")},
        {"O whole catalogue", key("o")},
        {"main window resized to 650 x 325", [](const std::vector<unsigned long>& windows) {
             return runCommand({"xdotool", "windowsize", "--sync", std::to_string(windows[mainView]), "650", "325"})
                        .status == 0;
         }},
    };
    const std::vector<Shots> kept = picturesThrough(controls, {});
    const std::vector<Shots> drawn = picturesThrough(controls, {"TREMVIS_REDRAW_EVERY_FRAME=1"});
    ASSERT_EQ(kept.size(), controls.size());
    ASSERT_EQ(drawn.size(), controls.size());
    for (size_t step = 0; step < controls.size(); ++step) {
        for (int view = 0; view < viewCount; ++view) {
            SCOPED_TRACE(std::string(controls[step].what) + ", " + viewLayouts[view].title);
            EXPECT_FALSE(kept[step][view].differsFrom(drawn[step][view]));
            if (kept[step][view].differsFrom(drawn[step][view])) {
                const std::string stem = ::testing::TempDir() + "picture-cache-" + std::to_string(step) + "-" +
                                         std::to_string(view);
                kept[step][view].savePpm(stem + "-kept.ppm");
                drawn[step][view].savePpm(stem + "-drawn.ppm");
                std::printf("pictures kept in %s-kept.ppm and %s-drawn.ppm\n", stem.c_str(), stem.c_str());
            }
        }
    }
}

}  // namespace
