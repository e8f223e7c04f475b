// The playback timer's tick and its re-arming GLUT callback.
#include "playback/Timer.h"

#include <GL/glut.h>

#include "core/SharedState.h"
#include "playback/TimeWindowOps.h"

void playbackTick() {
    if (timeWindow.playState == PlayState::Playing) stepForward();
}

void onTimer(int /*value*/) {
    playbackTick();
    glutTimerFunc(timerDelayMs, onTimer, 1);
}
