// The playback timer's tick and its re-arming GLUT callback.
#include "Timer.h"

#include <GL/glut.h>

#include "SharedState.h"
#include "scene/TimeWindowOps.h"

void playbackTick() { playbackTick(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount, dateStepDays); }

void onTimer(int /*value*/) {
    playbackTick();
    glutTimerFunc(timerDelayMs, onTimer, 1);
}
