// What a movie records: the pictures' layout and size, the view, and the walk of
// the time window from frame to frame, as pressing P in the viewer walks it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/CalendarDate.h"
#include "core/SceneRecords.h"
#include "core/SharedState.h"
#include "movie/FrameOverlay.h"
#include "render/QuakeLooks.h"

// Which windows a frame shows: the main view alone, or all four laid out as the
// viewer places them on the screen.
enum class MovieLayout { mainView, allViews };

// The main view's turn, pan, zoom and depth scale, and the magnitude filter, as the
// viewer's controls set them; the start-up view by default.
struct MovieView {
    float rotationX = 0.0f;  // degrees, as a vertical drag turns it
    float rotationY = 0.0f;  // degrees, as a sideways drag turns it
    float panX = 0.0f;       // scene units
    float panY = 0.0f;
    float zoom = startZoom;
    float depthScale = startDepthScale;
    float minMagnitude = 0.0f;
};

// The time window's walk: its length, its step (0: the viewer's own, the
// catalogue's span / 1800, at least a day) and the dates it starts from and stops at.
// A window of N days runs from its start date to the date N days later, both days
// included, as the viewer's 30-day window does: it shows N + 1 calendar days.
struct MovieWalk {
    int32_t windowDays = 30;
    bool windowGiven = false;  // windowDays was asked for, not the default
    int32_t stepDays = 0;
    std::optional<CalendarDate> from;  // first window opens at the first record on or after it
    std::optional<CalendarDate> to;    // the last frame is the first whose window reaches it
};

// How a movie looks beyond the viewer's picture: the quakes' looks, what is laid
// over the frames, and the first record a cumulative past counts from.
struct MovieLooks {
    SceneLooks scene;
    OverlayContent overlay;
    int pastFrom = 0;
};

// A picture's size in pixels.
struct PictureSize {
    int width;
    int height;
};

// The four windows' screen rectangle: the main window's right edge plus the
// column of small views, a gap of the column's own width right of it (870 wide),
// and down to the foot of the lowest view, rounded up to even rows for H.264 (656).
PictureSize layoutSize(MovieLayout layout, int mainSize);

// Sets viewSettings to view (steps and anchor as start-up leaves them).
void applyMovieView(const MovieView& view);

// Opens window over quakes for the first frame: the walk's window length from its
// start record, Playing. False when no record lies on or after walk.from.
bool openMovieWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk);

// Moves window to the next frame's: one step forward. False when the recording is
// over: the window had already passed the last record, or had reached walk.to.
bool nextMovieWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk);

// The number of frames the walk gives, from a copy of window as openMovieWindow left
// it, counted no further than limit + 1: a result above limit means "more than limit".
int64_t countMovieFrames(TimeWindow window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk,
                         int64_t limit);

// What a walk records: its frame count and its first and last windows.
struct MoviePlanFacts {
    int64_t frames;
    TimeWindow first;
    TimeWindow last;
};

// The walk from first, the window as openMovieWindow left it, to its last frame, or to
// frame limit + 1 when it has more than limit frames.
MoviePlanFacts planMovie(const TimeWindow& first, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk,
                         int64_t limit);

// Days the recording spans: from the first record on or after walk.from to the
// last record's date or walk.to, whichever is earlier (0 at least); -1 when no
// record lies on or after walk.from.
int32_t recordedSpanDays(const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk);

// A span shorter than the default window would give a single frame that shows it
// all; then, unless the window or the step was asked for, the walk becomes a
// one-day window stepping a day. True when it changed walk.
bool fitWalkToSpan(MovieWalk& walk, int32_t spanDays);

// Draws one frame of layout into the current GL context, whose framebuffer is
// layoutSize(layout, mainSize), from the shared records, the quakes under looks
// (pastFrom: the first frame's first record, where a cumulative past begins).
void drawMovieFrame(MovieLayout layout, int mainSize, const SceneLooks& looks = SceneLooks{}, int pastFrom = 0);
