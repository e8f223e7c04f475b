// What a movie records: the pictures' layout and size, the view, and the walk of
// the time window from frame to frame, as pressing P in the viewer walks it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/CalendarDate.h"
#include "core/SceneRecords.h"
#include "core/SharedState.h"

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
struct MovieWalk {
    int32_t windowDays = 30;
    int32_t stepDays = 0;
    std::optional<CalendarDate> from;  // first window opens at the first record on or after it
    std::optional<CalendarDate> to;    // the last frame is the first whose window reaches it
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

// Draws one frame of layout into the current GL context, whose framebuffer is
// layoutSize(layout, mainSize), from the shared records.
void drawMovieFrame(MovieLayout layout, int mainSize);
