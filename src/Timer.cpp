// The playback timer's tick; the re-arming GLUT callback is the windows' (onTimer).
#include "Timer.h"

#include "SharedState.h"
#include "scene/TimeWindowOps.h"

void playbackTick() { playbackTick(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount, dateStepDays); }
