// The playback timer's tick and its re-arming GLUT callback.
#include "playback/Timer.h"

#include <GL/glut.h>

#include "playback/TimeWindowOps.h"

void playbackTick(TimeWindow& window, const QuakeRecord* quakes, int quakeCount) {
    if (window.playState == PlayState::Playing) stepForward(window, quakes, quakeCount);
}

void playbackTick() { playbackTick(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount); }

void onTimer(int /*value*/) {
    playbackTick();
    glutTimerFunc(timerDelayMs, onTimer, 1);
}
