// The frames of a movie: the viewer's own time-window operations and frame
// pieces, driven by the recording instead of the keys and the timer.
#include "movie/MoviePlan.h"

#include <GL/gl.h>

#include "playback/TimeWindowOps.h"
#include "render/Cameras.h"
#include "render/Windows.h"

PictureSize layoutSize(MovieLayout layout, int mainSize) {
    if (layout == MovieLayout::mainView) return {mainSize, mainSize};
    int right = 0, bottom = 0;
    for (const ViewLayout& view : viewLayouts) {
        if (view.x + view.width > right) right = view.x + view.width;
        if (view.y + view.height > bottom) bottom = view.y + view.height;
    }
    const int gap = viewLayouts[topDownView].x - viewLayouts[mainView].width;
    return {right + gap, (bottom + 1) / 2 * 2};
}

void applyMovieView(const MovieView& view) {
    viewSettings.rotationX = view.rotationX;
    viewSettings.rotationY = view.rotationY;
    viewSettings.panX = view.panX;
    viewSettings.panY = view.panY;
    viewSettings.panZ = 0.0f;
    viewSettings.zoom = view.zoom;
    viewSettings.depthScale = view.depthScale;
    viewSettings.minMagnitude = view.minMagnitude;
}

// Moves date days later on the 365-day calendar, with the date type's own step.
static void moveDays(CalendarDate& date, int32_t days) {
    const int32_t step = dateStepDays;
    setDateStepDays(days);
    date.advance();
    setDateStepDays(step);
}

bool openMovieWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk) {
    resetWindow(window, quakes, quakeCount);
    if (walk.from) {
        while (window.firstIndex < quakeCount && quakes[window.firstIndex].date.isBefore(*walk.from))
            ++window.firstIndex;
        if (window.firstIndex >= quakeCount) return false;
    }
    // P on the whole catalogue: a 30-day window at the first record, Playing.
    play(window, quakes, quakeCount);
    if (walk.windowDays != 30) {
        window.windowEnd.set(window.windowStart);
        moveDays(window.windowEnd, walk.windowDays);
        window.endIndex = findEndIndex(window, quakes, quakeCount, window.windowEnd);
    }
    return window.playState == PlayState::Playing;
}

bool nextMovieWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk) {
    if (walk.to && !window.windowEnd.isBefore(*walk.to)) return false;
    stepForward(window, quakes, quakeCount);
    return window.playState == PlayState::Playing;
}

int64_t countMovieFrames(TimeWindow window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk,
                         int64_t limit) {
    return planMovie(window, quakes, quakeCount, walk, limit).frames;
}

MoviePlanFacts planMovie(const TimeWindow& first, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk,
                         int64_t limit) {
    MoviePlanFacts facts{1, first, first};
    while (facts.frames <= limit && nextMovieWindow(facts.last, quakes, quakeCount, walk)) ++facts.frames;
    return facts;
}

int32_t recordedSpanDays(const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk) {
    int first = 0;
    if (walk.from)
        while (first < quakeCount && quakes[first].date.isBefore(*walk.from)) ++first;
    if (first >= quakeCount) return -1;
    CalendarDate end;
    end.set(quakes[quakeCount - 1].date);
    if (walk.to && walk.to->isBefore(end)) end.set(*walk.to);
    const int32_t days = daySpan(quakes[first].date, end);
    return days < 0 ? 0 : days;
}

bool fitWalkToSpan(MovieWalk& walk, int32_t spanDays) {
    if (walk.windowGiven || walk.stepDays > 0 || spanDays < 0 || spanDays >= walk.windowDays) return false;
    walk.windowDays = 1;
    walk.stepDays = 1;
    return true;
}

// One window's picture in its own rectangle of the frame (x, y from the top
// left, as on the screen); the scissor keeps labels that run past the window's
// edge off its neighbours, as the window's own edge does on the screen.
static void drawViewAt(int view, int x, int y, int width, int height, int frameHeight, const SceneLooks* looks,
                       int pastFrom) {
    glViewport(x, frameHeight - y - height, width, height);
    glScissor(x, frameHeight - y - height, width, height);
    clearFrame();
    if (view == mainView) {
        drawMainPicture(MagnitudeLabel::asFiltered, looks, pastFrom);
    } else {
        drawFixedPicture(view, looks, pastFrom);
    }
}

void drawMovieFrame(MovieLayout layout, int mainSize, const SceneLooks& sceneLooks, int pastFrom) {
    const PictureSize size = layoutSize(layout, mainSize);
    // Plain looks go the viewer's own way, so such frames are its pictures.
    const SceneLooks* looks = looksArePlain(sceneLooks) ? nullptr : &sceneLooks;
    if (layout == MovieLayout::mainView) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, size.width, size.height);
        clearFrame();
        drawMainPicture(MagnitudeLabel::asFiltered, looks, pastFrom);
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (int view = 0; view < viewCount; ++view) {
        const ViewLayout& place = viewLayouts[view];
        drawViewAt(view, place.x, place.y, place.width, place.height, size.height, looks, pastFrom);
    }
    glDisable(GL_SCISSOR_TEST);
}
