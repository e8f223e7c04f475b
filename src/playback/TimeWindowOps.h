// The time window's operations: open, step, reset and play, and the play state machine.
// Each keeps one rule for a catalogue in ascending date order: the drawn records
// (firstIndex <= i < endIndex) are exactly those dated windowStart to windowEnd, both
// days included. Scans start from the current indices, touch only the records that
// enter or leave, and never read outside 0..quakeCount-1 whatever the record order.
//
// Each operation takes the window it changes and the catalogue it walks (quakes,
// quakeCount records), so tests, fuzzers and benchmarks pass their own; the forms
// without parameters are the keys' and the timer's, on timeWindow over sceneArrays.
// Steps move by dateStepDays.
#pragma once

#include "core/CalendarDate.h"
#include "core/SceneRecords.h"
#include "core/SharedState.h"

// Opens a 30-day window at the record at firstIndex: windowStart is its date, windowEnd
// 30 days later, endIndex the first record from firstIndex on dated after windowEnd.
// Leaves firstIndex and playState alone; does nothing without a record at firstIndex.
void openWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount);

// Readies the window for a G or H step: Stopped opens the window and pauses,
// Playing pauses, Paused stays.
void pauseForStep(TimeWindow& window, const QuakeRecord* quakes, int quakeCount);

// Starts or resumes playback: Stopped opens the window and plays, Paused plays
// without touching the window, Playing stays.
void play(TimeWindow& window, const QuakeRecord* quakes, int quakeCount);

// Back to the whole catalogue, Stopped: firstIndex 0, endIndex quakeCount, dates of
// the first and the last record. dateStepDays is untouched.
void resetWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount);

// One step dateStepDays later. Once the window holds the last record
// (endIndex >= quakeCount) it only sets Paused.
void stepForward(TimeWindow& window, const QuakeRecord* quakes, int quakeCount);

// One step dateStepDays earlier; does nothing at all while firstIndex is 0.
// Never changes playState.
void stepBack(TimeWindow& window, const QuakeRecord* quakes, int quakeCount);

// Index of the first record from window.firstIndex on dated after date, or quakeCount.
int findEndIndex(const TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const CalendarDate& date);

// The same operations on timeWindow over sceneArrays.quakes.
void openWindow();
void pauseForStep();
void play();
void resetWindow();
void stepForward();
void stepBack();
int findEndIndex(const CalendarDate& date);
