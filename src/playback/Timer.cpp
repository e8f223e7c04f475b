// The playback timer's tick and its re-arming GLUT callback.
#include "playback/Timer.h"

#include <GL/glut.h>

void playbackTick() {}

void onTimer(int /*value*/) {
    playbackTick();
    glutTimerFunc(timerDelayMs, onTimer, 1);
}
