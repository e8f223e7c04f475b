// The time window's operations: open, step, reset and play, and the play state machine.
// Each keeps one rule for a catalogue in ascending date order: the drawn records
// (firstIndex <= i < endIndex) are exactly those dated windowStart to windowEnd, both
// days included. Scans start from the current indices, touch only the records that
// enter or leave, and never read outside 0..quakeCount-1 whatever the record order.
//
// Each operation takes the window it changes, the catalogue it walks (quakes,
// quakeCount records) and, where it steps, the step in days, so the viewer, the movie,
// tests, fuzzers and benchmarks pass their own; nothing here is process-wide.
#pragma once

#include <cstdint>

#include "scene/CalendarDate.h"
#include "scene/SceneRecords.h"

// Where the time window stands; the operations below make its transitions.
enum class PlayState : int { Stopped = 0, Playing = 1, Paused = 2 };

// The stretch of the catalogue that is drawn: records firstIndex <= i < endIndex.
struct TimeWindow {
    int firstIndex = 0;
    int endIndex = 0;
    CalendarDate windowStart;
    CalendarDate windowEnd;
    PlayState playState = PlayState::Stopped;
};

// The length of the window the operations open unless told another: 30 days.
constexpr int32_t defaultWindowDays = 30;

// Opens a window of windowDays days at the record at firstIndex: windowStart is its
// date, windowEnd windowDays days later, endIndex the first record from firstIndex on
// dated after windowEnd. Leaves firstIndex and playState alone; does nothing without a
// record at firstIndex.
void openWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount,
                int32_t windowDays = defaultWindowDays);

// Readies the window for a G or H step: Stopped opens the window (of windowDays days)
// and pauses, Playing pauses, Paused stays.
void pauseForStep(TimeWindow& window, const QuakeRecord* quakes, int quakeCount,
                  int32_t windowDays = defaultWindowDays);

// Starts or resumes playback: Stopped opens the window (of windowDays days) and plays,
// Paused plays without touching the window, Playing stays.
void play(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t windowDays = defaultWindowDays);

// Back to the whole catalogue, Stopped: firstIndex 0, endIndex quakeCount, dates of
// the first and the last record.
void resetWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount);

// One step of stepDays days later. Once the window holds the last record
// (endIndex >= quakeCount) it only sets Paused.
void stepForward(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t stepDays);

// One step of stepDays days earlier; does nothing at all while firstIndex is 0.
// Never changes playState.
void stepBack(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t stepDays);

// One tick of the playback timer: a forward step while Playing, nothing otherwise.
void playbackTick(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, int32_t stepDays);

// Index of the first record from window.firstIndex on dated after date, or quakeCount.
int findEndIndex(const TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const CalendarDate& date);
