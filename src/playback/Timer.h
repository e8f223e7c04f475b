// The playback timer: four chains of 50 ms ticks step the window while it plays.
#pragma once

#include "core/SceneRecords.h"
#include "core/SharedState.h"

// Delay of every timer tick, in milliseconds.
constexpr unsigned int timerDelayMs = 50;

// One tick of window over quakes (quakeCount records): a forward step while Playing,
// nothing otherwise.
void playbackTick(TimeWindow& window, const QuakeRecord* quakes, int quakeCount);
// One tick of timeWindow over sceneArrays.quakes.
void playbackTick();
// GLUT timer callback: a tick, then re-arms itself with timerDelayMs and value 1.
void onTimer(int value);
