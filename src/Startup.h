// Start-up and shutdown: command line, load, the shared records' start values.
#pragma once

#include "scene/PrepareScene.h"
#include "scene/SceneStore.h"

// Start-up steps up to the window set-up: checks the command line, prepares the
// scene of the three files through store (which must outlive the windows: the
// scene is its arrays), fills sceneArrays and timeWindow, sets viewSettings and
// dateStepDays. Returns false (after printing why) on a bad command line or a failed load.
bool startUp(int argc, char** argv, SceneStore& store);

// Forgets the scene start-up placed in sceneArrays; its arrays go with the store.
void shutDown();
