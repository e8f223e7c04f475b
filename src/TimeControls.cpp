// The time controls as the keys and the options use them, on the viewer's records.
#include "TimeControls.h"

#include <cstdio>

#include "SharedState.h"
#include "scene/Console.h"
#include "scene/TimeWindowMoves.h"

void stepFaster() {
    setDateStepDays(fasterStepDays(dateStepDays));
    timeControlsShown = true;
}

void stepSlower() {
    setDateStepDays(slowerStepDays(dateStepDays));
    timeControlsShown = true;
}

void shortenWindow() {
    windowDays = shorterWindowDays(windowDays);
    resizeWindow(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount, windowDays);
    timeControlsShown = true;
}

void lengthenWindow() {
    windowDays = longerWindowDays(windowDays, catalogueDays(sceneArrays.quakes, sceneArrays.quakeCount));
    resizeWindow(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount, windowDays);
    timeControlsShown = true;
}

bool jumpTo(const CalendarDay& day) {
    return jumpToDay(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount, day, windowDays);
}

void openEntry() { openDateEntry(dateEntry); }

bool dateEntryTakes(unsigned char key) {
    switch (typeIntoDateEntry(dateEntry, key)) {
    case EntryKey::notTaken:
        return false;
    case EntryKey::jump: {
        CalendarDay day;
        dateEntryDay(dateEntry, day);
        // A day after the last quake opens the window at the last one, so Enter always lands.
        if (!jumpTo(day) && sceneArrays.quakeCount > 0) jumpTo(sceneArrays.quakes[sceneArrays.quakeCount - 1].date);
        dateEntry = DateEntry();
        return true;
    }
    case EntryKey::taken:
    case EntryKey::refused:
    case EntryKey::closed:
        return true;
    }
    return true;
}

bool applyTimeChoices(const SharedChoices& choices) {
    if (choices.windowDays) windowDays = *choices.windowDays;
    if (choices.stepDays) setDateStepDays(*choices.stepDays);
    timeline.asked = choices.timeline;
    if (choices.start && !jumpTo(*choices.start)) {
        char line[96];
        std::snprintf(line, sizeof line, "tremvis: option --start: no quake on or after %04d-%02d-%02d",
                      choices.start->year, choices.start->month, choices.start->day);
        printLine(line);
        return false;
    }
    return true;
}

void formViewerBandNote(char (&note)[bandNoteSize]) {
    formBandNote(note, dateEntry.open, dateEntry.text, dateEntry.refused, timeControlsShown, dateStepDays, windowDays);
}
