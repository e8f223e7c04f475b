// What the time controls do beyond stepping: a jump to any date, a window of another
// length, and the steps and lengths the keys go through. Like the operations of
// TimeWindowOps.h each takes the window, the catalogue it walks and its values.
#pragma once

#include <cstdint>

#include "scene/CalendarDate.h"
#include "scene/SceneRecords.h"
#include "scene/TimeWindowOps.h"

// The days a step moves through as the keys make it faster and slower.
constexpr int32_t stepDayChoices[] = {1, 2, 5, 10, 30, 60, 120, 365};

// The next step of stepDayChoices above stepDays (faster), or stepDays when none is.
int32_t fasterStepDays(int32_t stepDays);
// The step of stepDayChoices below stepDays (slower), or stepDays when none is.
int32_t slowerStepDays(int32_t stepDays);

// Half the window's length, at least 1 day.
int32_t shorterWindowDays(int32_t windowDays);
// Twice the window's length, but no longer than wholeDays (the catalogue's span, at
// least 1): a window already as long stays.
int32_t longerWindowDays(int32_t windowDays, int32_t wholeDays);

// Days from the first record's date to the last's (the window that holds the whole
// catalogue from its first record), at least 1; 1 without records.
int32_t catalogueDays(const QuakeRecord* quakes, int quakeCount);

// Index of the first record, in file order, dated on or after day; quakeCount when none is.
int firstRecordOnOrAfter(const QuakeRecord* quakes, int quakeCount, const CalendarDay& day);

// Opens, Paused, the window of windowDays days at the first record dated on or after
// day, as the window of the movie's --from opens: what --start, the date entry and a
// click on the timeline do. False, the window untouched, when no record is that late.
bool jumpToDay(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const CalendarDay& day,
               int32_t windowDays);

// Gives an open window (Playing or Paused) the length windowDays, its start where it
// is: windowEnd windowDays after windowStart, endIndex moved over the records that
// enter or leave. A Stopped window, the whole catalogue, stays as it is.
void resizeWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t windowDays);
