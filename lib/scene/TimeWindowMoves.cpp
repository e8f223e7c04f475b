// The jump, the resize and the choices of step and length.
#include "scene/TimeWindowMoves.h"

#include <algorithm>

int32_t fasterStepDays(int32_t stepDays) {
    for (int32_t choice : stepDayChoices)
        if (choice > stepDays) return choice;
    return stepDays;
}

int32_t slowerStepDays(int32_t stepDays) {
    int32_t slower = stepDays;
    for (int32_t choice : stepDayChoices)
        if (choice < stepDays) slower = choice;
    return slower;
}

int32_t shorterWindowDays(int32_t windowDays) { return std::max<int32_t>(1, windowDays / 2); }

int32_t longerWindowDays(int32_t windowDays, int32_t wholeDays) {
    const int32_t longest = std::max<int32_t>(1, wholeDays);
    if (windowDays >= longest) return windowDays;
    return windowDays > longest / 2 ? longest : windowDays * 2;
}

int32_t catalogueDays(const QuakeRecord* quakes, int quakeCount) {
    if (quakeCount <= 0) return 1;
    return std::max<int32_t>(1, daySpan(quakes[0].date, quakes[quakeCount - 1].date));
}

int firstRecordOnOrAfter(const QuakeRecord* quakes, int quakeCount, const CalendarDay& day) {
    // A scan from the start rather than a search, so that a catalogue out of date order
    // gives the record the movie's --from gives.
    int i = 0;
    while (i < quakeCount && quakes[i].date.isBefore(day)) ++i;
    return i;
}

bool jumpToDay(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const CalendarDay& day,
               int32_t windowDays) {
    const int first = firstRecordOnOrAfter(quakes, quakeCount, day);
    if (first >= quakeCount) return false;
    window.firstIndex = first;
    window.playState = PlayState::Paused;
    openWindow(window, quakes, quakeCount, windowDays);
    return true;
}

void resizeWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t windowDays) {
    if (window.playState == PlayState::Stopped) return;
    window.windowEnd.set(window.windowStart);
    window.windowEnd.advance(windowDays);
    // The records of the end day itself stay inside, as every step leaves them.
    while (window.endIndex < quakeCount && !quakes[window.endIndex].date.isAfter(window.windowEnd)) {
        ++window.endIndex;
    }
    while (window.endIndex > window.firstIndex && quakes[window.endIndex - 1].date.isAfter(window.windowEnd)) {
        --window.endIndex;
    }
}
