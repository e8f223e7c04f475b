// Start-up and shutdown: command line, load, the shared records' start values.
#pragma once

#include "core/SceneLooks.h"
#include "scene/SceneStore.h"

// Start-up steps up to the window set-up: checks the command line, loads and
// centres the three files through store, fills sceneArrays, sets viewSettings,
// opens the whole-catalogue time window and derives dateStepDays.
// Returns false (after printing why) on a bad command line or a failed load.
bool startUp(int argc, char** argv, SceneStore& store);

// The drawing's depth divisor for the store's depthSpan (the sum of the depth
// extremes): minus its magnitude, so deeper quakes always draw lower; 0 for a span
// of 0, which puts every cross in the map plane.
float depthDivisorFor(float depthSpan);

// Takes the look options that may follow the three file names out of argv
// (--colour-by magnitude|depth|age, --depth-range A,B, --biggest-on-top,
// --labels-on-top, --tail-days N, --legend) into looks and legend, leaving every
// other argument, in order, for GLUT. argv[1] to argv[3] are never looked at.
// depthRangeGiven tells whether --depth-range came. False (after printing why)
// for a look option with a value it cannot use.
bool takeLookOptions(int& argc, char** argv, SceneLooks& looks, bool& legend, bool& depthRangeGiven);

// Frees the copies start-up placed in sceneArrays (cities, coast points, quakes).
void shutDown();
