// The playback timer's tick: four chains of 50 ms ticks (onTimer) step the window while it plays.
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
