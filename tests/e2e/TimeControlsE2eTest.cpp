// The time controls in the real tremvis under Xvfb: the date entry and a click on the
// Timeline window open the very picture --start opens, { and } change the window at
// once while + and - leave it where it is, and the Timeline window opens and closes
// alone. The fixture is the movie's: a quake every second day from 1 January to 29
// April 2000, and one in 2049.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "draw/TimelinePlot.h"
#include "scene/PrepareScene.h"
#include "support/TremvisProcess.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> sceneWith(const std::vector<std::string>& options) {
    const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";
    std::vector<std::string> arguments = {data + "landscape.txt", fixturePath("movie-quakes.txt"),
                                          data + "cities.txt"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

// The main window of a viewer started with options, once drawn.
Screenshot startedWith(const std::vector<std::string>& options) {
    TremvisProcess tremvis(sceneWith(options));
    if (!tremvis.waitForWindows()) return Screenshot();
    const Screenshot first = takeScreenshot(tremvis.windows().main);
    // The first picture can still be on its way: take it once it holds still.
    return waitForScreenshot(tremvis.windows().main, [&](const Screenshot& shot) { return sameShot(shot, first); });
}

// The picture above the status band.
Screenshot scenePart(const Screenshot& shot) {
    Screenshot part;
    part.width = shot.width;
    part.height = shot.height - statusBandRows;
    part.pixels.assign(shot.pixels.begin(), shot.pixels.begin() + static_cast<size_t>(part.width) * part.height);
    return part;
}

// Red pixels of the band between the magnitude text and the dates: the note's.
int noteRed(const Screenshot& shot) { return shot.count(160, shot.height - statusBandRows, 420, shot.height, isRed); }

TEST(TimeControlsE2e, TheEntryJumpsWhereStartOpensAndEscStillQuits) {
    const Screenshot started = startedWith({"--start", "2000-02-09"});
    ASSERT_FALSE(started.empty());

    TremvisProcess tremvis(sceneWith({}));
    ASSERT_TRUE(tremvis.waitForWindows());
    const unsigned long main = tremvis.windows().main;
    const Screenshot before = takeScreenshot(main);
    // The 5 goes into the entry, not to the filter, which would hide the fixture's small quakes.
    ASSERT_TRUE(typeKeys(main, {"j", "5", "BackSpace", "2", "0", "0", "0", "minus", "0", "2"}));
    const Screenshot typing = waitForScreenshot(main, [&](const Screenshot& shot) { return noteRed(shot) > 0; });
    EXPECT_GT(noteRed(typing), 0);
    EXPECT_TRUE(sameShot(scenePart(typing), scenePart(before)));
    ASSERT_TRUE(typeKeys(main, {"minus", "0", "9", "Return"}));
    const Screenshot jumped = waitForScreenshot(main, [&](const Screenshot& shot) { return sameShot(shot, started); });
    EXPECT_TRUE(sameShot(jumped, started));

    ASSERT_TRUE(typeKeys(main, {"j", "1", "Escape"}));
    EXPECT_EQ(tremvis.waitForExit(), 0);
    EXPECT_NE(tremvis.output().find("Exiting..."), std::string::npos);
}

TEST(TimeControlsE2e, LengthShowsAtOnceAndTheStepLeavesTheWindowWhereItIs) {
    const Screenshot thirtyDays = startedWith({"--start", "2000-02-09", "--window-days", "30"});
    ASSERT_FALSE(thirtyDays.empty());
    EXPECT_EQ(noteRed(thirtyDays), 0);

    TremvisProcess tremvis(sceneWith({"--start", "2000-02-09", "--window-days", "60"}));
    ASSERT_TRUE(tremvis.waitForWindows());
    const unsigned long main = tremvis.windows().main;
    ASSERT_TRUE(sendKey(main, "braceleft"));
    const Screenshot halved = waitForScreenshot(
        main, [&](const Screenshot& shot) { return sameShot(scenePart(shot), scenePart(thirtyDays)); });
    EXPECT_TRUE(sameShot(scenePart(halved), scenePart(thirtyDays)));
    EXPECT_GT(noteRed(halved), 0);

    ASSERT_TRUE(sendKey(main, "plus"));
    const Screenshot faster = waitForScreenshot(main, [&](const Screenshot& shot) { return shot.differsFrom(halved); });
    EXPECT_TRUE(faster.differsFrom(halved));
    EXPECT_TRUE(sameShot(scenePart(faster), scenePart(halved)));
}

TEST(TimeControlsE2e, TheTimelineOpensClosesAloneAndAClickMovesTheWindow) {
    // The day a click at the plot's left edge names, from the fixture's own axes.
    SceneStore store;
    PreparedScene prepared;
    const std::vector<std::string> files = sceneWith({});
    ASSERT_EQ(prepareScene(ScenePaths{files[0].c_str(), files[1].c_str(), files[2].c_str()}, store, prepared),
              SceneOutcome::ready);
    const TimelineLayout layout = timelineLayout(timelineStartWidth, timelineStartHeight);
    const TimelineAxes axes = timelineAxes(prepared.scene.quakes, prepared.scene.quakeCount);
    const int clickX = layout.plot.left + 1, clickY = 100;
    const std::optional<CalendarDay> day = timelineClickDay(layout, axes, clickX, clickY);
    ASSERT_TRUE(day.has_value());
    char start[16];
    std::snprintf(start, sizeof start, "%04d-%02d-%02d", day->year, day->month, day->day);
    const Screenshot started = startedWith({"--start", start});
    ASSERT_FALSE(started.empty());

    TremvisProcess tremvis(sceneWith({}));
    ASSERT_TRUE(tremvis.waitForWindows());
    const unsigned long main = tremvis.windows().main;
    EXPECT_EQ(findWindow("Timeline", 500ms), 0u);
    ASSERT_TRUE(sendKey(main, "t"));
    const unsigned long timeline = findWindow("Timeline");
    ASSERT_NE(timeline, 0u);
    const WindowGeometry geometry = windowGeometry(timeline);
    EXPECT_EQ(geometry.width, 650);
    EXPECT_EQ(geometry.height, 200);
    // Wait for the timeline's picture before clicking on it.
    waitForScreenshot(timeline, [](const Screenshot& shot) { return shot.count(0, 0, shot.width, shot.height, isYellow) > 0; });
    ASSERT_TRUE(clickMouse(timeline, clickX, clickY));
    const Screenshot moved = waitForScreenshot(main, [&](const Screenshot& shot) { return sameShot(shot, started); });
    EXPECT_TRUE(sameShot(moved, started)) << "clicked on " << start;

    ASSERT_TRUE(sendKey(main, "t"));
    const auto gone = [] { return findWindow("Timeline", 200ms) == 0; };
    for (int i = 0; i < 50 && !gone(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(gone());
    // Opened again, its close button closes it alone.
    ASSERT_TRUE(sendKey(main, "T"));
    const unsigned long again = findWindow("Timeline");
    ASSERT_NE(again, 0u);
    ASSERT_TRUE(closeWithWindowManager(again));
    for (int i = 0; i < 50 && !gone(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(gone());
    EXPECT_TRUE(tremvis.running());
    ASSERT_TRUE(sendKey(main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
}

}  // namespace
