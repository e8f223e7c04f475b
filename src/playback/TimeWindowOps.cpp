// The time window's operations on timeWindow over sceneArrays.quakes.
#include "playback/TimeWindowOps.h"

#include "core/SharedState.h"

// The date of record i; callers keep i inside 0..quakeCount-1.
static const CalendarDate& recordDate(int i) {
    return sceneArrays.quakes[i].date;
}

int findEndIndex(const CalendarDate& date) {
    int i = timeWindow.firstIndex;
    // The records of the end day itself belong inside the window.
    while (i < sceneArrays.quakeCount && !recordDate(i).isAfter(date)) ++i;
    return i;
}

void openWindow() {
    if (timeWindow.firstIndex < 0 || timeWindow.firstIndex >= sceneArrays.quakeCount) return;
    timeWindow.windowStart.set(recordDate(timeWindow.firstIndex));
    timeWindow.windowEnd.set(timeWindow.windowStart);
    timeWindow.windowEnd.advanceMonth();
    timeWindow.endIndex = findEndIndex(timeWindow.windowEnd);
}

void pauseForStep() {
    switch (timeWindow.playState) {
    case PlayState::Stopped:
        timeWindow.playState = PlayState::Paused;
        openWindow();
        break;
    case PlayState::Playing:
        timeWindow.playState = PlayState::Paused;
        break;
    case PlayState::Paused:
        break;
    }
}

void play() {
    switch (timeWindow.playState) {
    case PlayState::Stopped:
        openWindow();
        timeWindow.playState = PlayState::Playing;
        break;
    case PlayState::Paused:
        timeWindow.playState = PlayState::Playing;
        break;
    case PlayState::Playing:
        break;
    }
}

void resetWindow() {
    timeWindow.playState = PlayState::Stopped;
    timeWindow.firstIndex = 0;
    // endIndex is one past the last record, so the whole catalogue is drawn.
    timeWindow.endIndex = sceneArrays.quakeCount;
    if (sceneArrays.quakeCount <= 0) return;
    timeWindow.windowStart.set(recordDate(0));
    timeWindow.windowEnd.set(recordDate(sceneArrays.quakeCount - 1));
}

void stepForward() {
    // The pause comes one step after the window has taken in the last record.
    if (timeWindow.endIndex >= sceneArrays.quakeCount) {
        timeWindow.playState = PlayState::Paused;
        return;
    }
    timeWindow.windowEnd.advance();
    timeWindow.windowStart.advance();
    // The end moves first so that the start can follow it all the way when a step is
    // longer than the window: records that enter and leave in one step are not drawn.
    while (timeWindow.endIndex < sceneArrays.quakeCount &&
           !recordDate(timeWindow.endIndex).isAfter(timeWindow.windowEnd)) {
        ++timeWindow.endIndex;
    }
    while (timeWindow.firstIndex < timeWindow.endIndex &&
           recordDate(timeWindow.firstIndex).isBefore(timeWindow.windowStart)) {
        ++timeWindow.firstIndex;
    }
}

void stepBack() {
    if (timeWindow.firstIndex <= 0) return;
    timeWindow.windowEnd.retreat();
    timeWindow.windowStart.retreat();
    // The mirror of stepForward: the start moves back first and the end follows it,
    // never below it. In date order this gives the same indices as scanning the end
    // first, and for any other order it keeps firstIndex <= endIndex.
    while (timeWindow.firstIndex > 0 &&
           !recordDate(timeWindow.firstIndex - 1).isBefore(timeWindow.windowStart)) {
        --timeWindow.firstIndex;
    }
    while (timeWindow.endIndex > timeWindow.firstIndex &&
           recordDate(timeWindow.endIndex - 1).isAfter(timeWindow.windowEnd)) {
        --timeWindow.endIndex;
    }
}
