// The playback timer's tick: four chains of 50 ms ticks (onTimer) step the window while it plays.
#pragma once

// Delay of every timer tick, in milliseconds.
constexpr unsigned int timerDelayMs = 50;

// One tick (scene/TimeWindowOps.h) of timeWindow over sceneArrays.quakes by dateStepDays.
void playbackTick();
