// The movie's walk of the time window against the viewer's own playback, its
// layouts and its output names; no display.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/CommandLine.h"
#include "draw/Cameras.h"
#include "movie/FrameWriters.h"
#include "common/ToolError.h"
#include "movie/MoviePlan.h"
#include "scene/PrepareScene.h"
#include "scene/TimeWindowOps.h"

namespace {

QuakeRecord quakeOn(int year, int month, int day) {
    QuakeRecord quake{};
    quake.date.setDay(year, month, day);
    quake.magnitude = 4.0f;
    return quake;
}

// Records every 5 days through 2000, and a gap of a year before the last.
std::vector<QuakeRecord> catalogue() {
    std::vector<QuakeRecord> quakes;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 26; day += 5) quakes.push_back(quakeOn(2000, month, day));
    quakes.push_back(quakeOn(2002, 1, 1));
    return quakes;
}

struct Shown {
    int firstIndex, endIndex;
    std::string start, end;
    bool operator==(const Shown& other) const {
        return firstIndex == other.firstIndex && endIndex == other.endIndex && start == other.start &&
               end == other.end;
    }
};

Shown shown(const TimeWindow& window) {
    return {window.firstIndex, window.endIndex, window.windowStart.text(), window.windowEnd.text()};
}

std::vector<Shown> movieWindows(const std::vector<QuakeRecord>& quakes, const MovieWalk& walk) {
    std::vector<Shown> frames;
    TimeWindow window;
    if (!openMovieWindow(window, quakes.data(), static_cast<int>(quakes.size()), walk)) return frames;
    const int64_t counted = countMovieFrames(window, quakes.data(), static_cast<int>(quakes.size()), walk, 1000000);
    do {
        frames.push_back(shown(window));
    } while (nextMovieWindow(window, quakes.data(), static_cast<int>(quakes.size()), walk));
    EXPECT_EQ(counted, static_cast<int64_t>(frames.size()));
    return frames;
}

class MoviePlanTest : public ::testing::Test {};

// P on the whole catalogue, then the timer's ticks until it pauses: every window
// it shows is a frame, in order, and nothing else is.
TEST_F(MoviePlanTest, DefaultWalkIsWhatPressingPShows) {
    const std::vector<QuakeRecord> quakes = catalogue();
    const int count = static_cast<int>(quakes.size());
    for (int32_t step : {1, 8, 40}) {
        SCOPED_TRACE(step);
        TimeWindow viewer;
        resetWindow(viewer, quakes.data(), count);
        play(viewer, quakes.data(), count);
        std::vector<Shown> played = {shown(viewer)};
        for (;;) {
            playbackTick(viewer, quakes.data(), count, step);
            if (viewer.playState != PlayState::Playing) break;
            played.push_back(shown(viewer));
        }
        MovieWalk walk;
        walk.stepDays = step;
        const std::vector<Shown> frames = movieWindows(quakes, walk);
        EXPECT_GT(frames.size(), 3u);
        EXPECT_TRUE(frames == played);
        EXPECT_EQ(frames.back().endIndex, count);
    }
}

TEST_F(MoviePlanTest, WindowLengthAndDateRange) {
    const std::vector<QuakeRecord> quakes = catalogue();
    MovieWalk walk;
    walk.stepDays = 10;
    walk.windowDays = 7;
    walk.from = quakeOn(2000, 3, 3).date;
    walk.to = quakeOn(2000, 4, 1).date;
    const std::vector<Shown> frames = movieWindows(quakes, walk);
    // Opens at the first record from 3 March (6 March), seven days long, and ends on
    // the first window reaching 1 April: 6-13, 16-23 and 26 March - 2 April.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].start, "2000/03/06");
    EXPECT_EQ(frames[0].end, "2000/03/13");
    EXPECT_EQ(frames[0].endIndex - frames[0].firstIndex, 2);  // 6 and 11 March
    EXPECT_EQ(frames[2].start, "2000/03/26");
    EXPECT_EQ(frames[2].end, "2000/04/02");

    walk.from = quakeOn(2003, 1, 1).date;
    TimeWindow window;
    EXPECT_FALSE(openMovieWindow(window, quakes.data(), static_cast<int>(quakes.size()), walk));
}

// The viewer's step keeps the walk near 1800 frames whatever the years: a
// catalogue reaching back to the year -2,000,000,000 or to the calendar's first
// year, whose span in days is past the 32-bit range.
TEST_F(MoviePlanTest, DefaultWalkTakesAbout1800FramesForEveryYear) {
    for (int32_t firstYear : {-1000, -100000, -2000000000, INT32_MIN}) {
        SCOPED_TRACE(firstYear);
        const std::vector<QuakeRecord> quakes = {quakeOn(firstYear, 1, 1), quakeOn(2000, 1, 1), quakeOn(2010, 1, 1)};
        MovieWalk walk;
        walk.stepDays = dayStepFor(quakes.front().date, quakes.back().date);
        TimeWindow window;
        ASSERT_TRUE(openMovieWindow(window, quakes.data(), 3, walk));
        const int64_t frames = countMovieFrames(window, quakes.data(), 3, walk, 1000000);
        EXPECT_NEAR(frames, 1800, 5);
    }
}

TEST_F(MoviePlanTest, CountingStopsPastTheLimit) {
    const std::vector<QuakeRecord> quakes = {quakeOn(-2000000000, 1, 1), quakeOn(2010, 1, 1)};
    MovieWalk walk;
    walk.stepDays = 1;
    TimeWindow window;
    ASSERT_TRUE(openMovieWindow(window, quakes.data(), 2, walk));
    EXPECT_EQ(countMovieFrames(window, quakes.data(), 2, walk, 100000), 100001);
}

TEST_F(MoviePlanTest, LayoutsHoldEveryWindowWhereTheViewerPlacesIt) {
    EXPECT_EQ(layoutSize(MovieLayout::mainView, {650, 650}).width, 650);
    EXPECT_EQ(layoutSize(MovieLayout::mainView, {1920, 1080}).height, 1080);
    EXPECT_EQ(layoutSize(MovieLayout::southView, {1920, 1080}).width, 1920);
    EXPECT_EQ(layoutView(MovieLayout::eastView), eastView);
    EXPECT_EQ(layoutView(MovieLayout::allViews), -1);
    const PictureSize all = layoutSize(MovieLayout::allViews, {320, 320});
    EXPECT_EQ(all.width, 870);
    EXPECT_EQ(all.height, 656);
    for (const ViewLayout& view : viewLayouts) {
        SCOPED_TRACE(view.title);
        EXPECT_LE(view.x + view.width, all.width);
        EXPECT_LE(view.y + view.height, all.height);
    }
}

TEST_F(MoviePlanTest, OutputNames) {
    EXPECT_EQ(outputKindOf("a/b.mp4"), OutputKind::mp4);
    EXPECT_EQ(outputKindOf("B.GIF"), OutputKind::gif);
    EXPECT_EQ(outputKindOf("f/%05d.png"), OutputKind::pngFrames);
    for (const char* wrong : {"movie", "movie.mkv", "f/%05d.jpg", "f.png", "%d-%d.png", "%s.png", "%12345d.png"}) {
        SCOPED_TRACE(wrong);
        try {
            outputKindOf(wrong);
            ADD_FAILURE() << "accepted";
        } catch (const ToolError& error) {
            EXPECT_EQ(error.status(), exitWrongCommandLine);
        }
    }
    EXPECT_EQ(frameFileName("f/%05d.png", 42), "f/00042.png");
    EXPECT_EQ(frameFileName("100%%-%d.png", 7), "100%-7.png");
    EXPECT_EQ(frameFileName("%3d.png", 123456), "123456.png");
}

}  // namespace

// A GIF's delay is whole hundredths: the rate is rounded to the nearest delay, and
// never below 2 hundredths, which players would stretch.
TEST(GifTiming, DelayIsTheNearestWholeHundredthsFromTwo) {
    const std::pair<int, int> rows[] = {{1, 100}, {10, 10}, {25, 4}, {30, 3}, {33, 3}, {40, 3},
                                        {50, 2},  {60, 2},  {67, 2}, {107, 2}, {120, 2}, {7, 14}};
    for (const auto& [framesPerSecond, delay] : rows) {
        SCOPED_TRACE(framesPerSecond);
        EXPECT_EQ(gifFrameDelayHundredths(framesPerSecond), delay);
    }
}

// A span shorter than the default window becomes day-by-day frames, unless the
// window or the step was asked for; the span runs to the last record or --to.
TEST_F(MoviePlanTest, ShortSpansWalkDayByDay) {
    const std::vector<QuakeRecord> quakes = catalogue();
    const int count = static_cast<int>(quakes.size());
    MovieWalk walk;
    walk.from = quakeOn(2000, 3, 3).date;
    walk.to = quakeOn(2000, 3, 20).date;
    EXPECT_EQ(recordedSpanDays(quakes.data(), count, walk), 14);  // 6 March to 20 March
    walk.to.reset();
    EXPECT_EQ(recordedSpanDays(quakes.data(), count, walk), 666);  // to 1 January 2002
    walk.from = quakeOn(2003, 1, 1).date;
    EXPECT_EQ(recordedSpanDays(quakes.data(), count, walk), -1);

    struct Row {
        int32_t span;
        bool windowGiven;
        int32_t stepDays;
        bool fitted;
    };
    const Row rows[] = {{14, false, 0, true}, {0, false, 0, true},   {29, false, 0, true}, {30, false, 0, false},
                        {14, true, 0, false}, {14, false, 5, false}, {-1, false, 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.span);
        MovieWalk fitting;
        fitting.windowGiven = row.windowGiven;
        fitting.stepDays = row.stepDays;
        EXPECT_EQ(fitWalkToSpan(fitting, row.span), row.fitted);
        EXPECT_EQ(fitting.windowDays, row.fitted ? 1 : 30);
        EXPECT_EQ(fitting.stepDays, row.fitted ? 1 : row.stepDays);
    }

    // 6 to 20 March day by day: the last frame is the one whose window reaches the
    // 20th, and the plan names the first and last windows.
    MovieWalk shortWalk;
    shortWalk.from = quakeOn(2000, 3, 3).date;
    shortWalk.to = quakeOn(2000, 3, 20).date;
    ASSERT_TRUE(fitWalkToSpan(shortWalk, recordedSpanDays(quakes.data(), count, shortWalk)));
    TimeWindow window;
    ASSERT_TRUE(openMovieWindow(window, quakes.data(), count, shortWalk));
    const MoviePlanFacts plan = planMovie(window, quakes.data(), count, shortWalk, 1000000);
    EXPECT_EQ(plan.frames, 14);
    EXPECT_STREQ(plan.first.windowStart.text(), "2000/03/06");
    EXPECT_STREQ(plan.first.windowEnd.text(), "2000/03/07");
    EXPECT_STREQ(plan.last.windowEnd.text(), "2000/03/20");
}

// A camera path: frame 0 is the start pose, the last the end pose, the orbit in
// proportion or per frame, and what has no end stays put.
TEST(CameraPath, PosesRunFromTheStartToTheEnd) {
    View start;
    start.rotationX = -20.0f;
    start.rotationY = 10.0f;
    start.zoom = 1.0f;
    CameraPath path;
    path.orbitDegrees = 90.0f;
    path.endRotationX = -60.0f;
    path.endZoom = 3.0f;
    struct Row {
        int64_t frame;
        FramePose pose;
    };
    const Row rows[] = {{0, {-20.0f, 10.0f, 1.0f, 0.0f}}, {5, {-40.0f, 10.0f, 2.0f, 45.0f}},
                        {10, {-60.0f, 10.0f, 3.0f, 90.0f}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        const FramePose pose = framePose(start, path, row.frame, 11);
        EXPECT_FLOAT_EQ(pose.rotationX, row.pose.rotationX);
        EXPECT_FLOAT_EQ(pose.rotationY, row.pose.rotationY);
        EXPECT_FLOAT_EQ(pose.zoom, row.pose.zoom);
        EXPECT_FLOAT_EQ(pose.orbitDegrees, row.pose.orbitDegrees);
    }
    CameraPath perFrame;
    perFrame.orbitDegrees = 0.5f;
    perFrame.orbitPerFrame = true;
    EXPECT_FLOAT_EQ(framePose(start, perFrame, 100, 11).orbitDegrees, 50.0f);
    EXPECT_FALSE(cameraMoves(CameraPath{}));
    EXPECT_TRUE(cameraMoves(perFrame));
    EXPECT_FLOAT_EQ(framePose(start, path, 3, 1).rotationX, -20.0f);  // a one-frame movie stays at the start
}
