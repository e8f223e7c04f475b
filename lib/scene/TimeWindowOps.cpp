// The time window's operations on a window and the catalogue it walks.
#include "scene/TimeWindowOps.h"

int findEndIndex(const TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const CalendarDate& date) {
    int i = window.firstIndex;
    // The records of the end day itself belong inside the window.
    while (i < quakeCount && !quakes[i].date.isAfter(date)) ++i;
    return i;
}

void openWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t windowDays) {
    if (window.firstIndex < 0 || window.firstIndex >= quakeCount) return;
    window.windowStart.set(quakes[window.firstIndex].date);
    window.windowEnd.set(window.windowStart);
    window.windowEnd.advance(windowDays);
    window.endIndex = findEndIndex(window, quakes, quakeCount, window.windowEnd);
}

void pauseForStep(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t windowDays) {
    switch (window.playState) {
    case PlayState::Stopped:
        window.playState = PlayState::Paused;
        openWindow(window, quakes, quakeCount, windowDays);
        break;
    case PlayState::Playing:
        window.playState = PlayState::Paused;
        break;
    case PlayState::Paused:
        break;
    }
}

void play(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t windowDays) {
    switch (window.playState) {
    case PlayState::Stopped:
        openWindow(window, quakes, quakeCount, windowDays);
        window.playState = PlayState::Playing;
        break;
    case PlayState::Paused:
        window.playState = PlayState::Playing;
        break;
    case PlayState::Playing:
        break;
    }
}

void resetWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount) {
    window.playState = PlayState::Stopped;
    window.firstIndex = 0;
    // endIndex is one past the last record, so the whole catalogue is drawn.
    window.endIndex = quakeCount;
    if (quakeCount <= 0) return;
    window.windowStart.set(quakes[0].date);
    window.windowEnd.set(quakes[quakeCount - 1].date);
}

void stepForward(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t stepDays) {
    // The pause comes one step after the window has taken in the last record.
    if (window.endIndex >= quakeCount) {
        window.playState = PlayState::Paused;
        return;
    }
    window.windowEnd.advance(stepDays);
    window.windowStart.advance(stepDays);
    // The end moves first so that the start can follow it all the way when a step is
    // longer than the window: records that enter and leave in one step are not drawn.
    while (window.endIndex < quakeCount && !quakes[window.endIndex].date.isAfter(window.windowEnd)) {
        ++window.endIndex;
    }
    while (window.firstIndex < window.endIndex && quakes[window.firstIndex].date.isBefore(window.windowStart)) {
        ++window.firstIndex;
    }
}

void stepBack(TimeWindow& window, const QuakeRecord* quakes, int /*quakeCount*/, int32_t stepDays) {
    if (window.firstIndex <= 0) return;
    window.windowEnd.retreat(stepDays);
    window.windowStart.retreat(stepDays);
    // The mirror of stepForward: the start moves back first and the end follows it,
    // never below it. In date order this gives the same indices as scanning the end
    // first, and for any other order it keeps firstIndex <= endIndex.
    while (window.firstIndex > 0 && !quakes[window.firstIndex - 1].date.isBefore(window.windowStart)) {
        --window.firstIndex;
    }
    while (window.endIndex > window.firstIndex && quakes[window.endIndex - 1].date.isAfter(window.windowEnd)) {
        --window.endIndex;
    }
}

void playbackTick(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t stepDays) {
    if (window.playState == PlayState::Playing) stepForward(window, quakes, quakeCount, stepDays);
}
