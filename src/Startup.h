// Start-up and shutdown: command line, load, the shared records' start values.
#pragma once

#include "scene/PrepareScene.h"
#include "draw/SharedOptions.h"
#include "scene/SceneStore.h"

// Start-up steps up to the window set-up: checks the command line, prepares the
// scene of the three files through store (which must outlive the windows: the
// scene is its arrays), fills sceneArrays and timeWindow, sets viewSettings and
// dateStepDays. Returns false (after printing why) on a bad command line or a failed load.
bool startUp(int argc, char** argv, SceneStore& store);

// Forgets the scene start-up placed in sceneArrays; its arrays go with the store.
void shutDown();

// Takes the options shared with tremvis-movie that may follow the three file names out of
// argv (draw/SharedOptions.h: --colour-by, --depth-range, --legend and the rest) into
// choices, leaving every other argument, in order, for GLUT. argv[1] to argv[3] are never
// looked at. False (after printing why) for an option with a value it cannot use.
bool takeSharedOptions(int& argc, char** argv, SharedChoices& choices);
