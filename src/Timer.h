// The playback timer: four chains of 50 ms ticks step the window while it plays.
#pragma once

// Delay of every timer tick, in milliseconds.
constexpr unsigned int timerDelayMs = 50;

// One tick (scene/TimeWindowOps.h) of timeWindow over sceneArrays.quakes by dateStepDays.
void playbackTick();
// GLUT timer callback: a tick, then re-arms itself with timerDelayMs and value 1.
void onTimer(int value);
