// The playback timer's tick; the re-arming GLUT callback is the windows' (onTimer).
#include "playback/Timer.h"

#include "playback/TimeWindowOps.h"

void playbackTick(TimeWindow& window, const QuakeRecord* quakes, int quakeCount) {
    if (window.playState == PlayState::Playing) stepForward(window, quakes, quakeCount);
}

void playbackTick() { playbackTick(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount); }
