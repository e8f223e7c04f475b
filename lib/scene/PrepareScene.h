// A scene ready to be shown: the three files loaded and centred, the whole-catalogue
// time window open and its day step derived, as the viewer starts and the movie records.
#pragma once

#include <cstdint>
#include <cstdio>

#include "scene/Scene.h"
#include "scene/SceneStore.h"
#include "scene/TimeWindowOps.h"

// The three files of a scene.
struct ScenePaths {
    const char* landscape;
    const char* quakes;
    const char* cities;
};

// A prepared scene: its arrays (the store's own, valid while the store lives), the
// whole-catalogue window (Stopped, first record to last) and the day step of the
// window's steps.
struct PreparedScene {
    SceneArrays scene;
    TimeWindow window;
    int32_t stepDays = 1;
};

// How preparing a scene ended: ready, a file that could not be opened or read whole (or
// memory ran out reading it), or a catalogue without an earthquake of magnitude above 0.
enum class SceneOutcome { ready, notRead, noQuakes };

// Loads and centres the three files through store (printing its "Trying to open"
// lines on console), points prepared.scene at the store's arrays with their depth
// divisor, opens the whole-catalogue window and sets the day step to the catalogue's
// span over 1800, at least a day. Anything but ready comes after printing why on
// console; prepared is then as it was.
SceneOutcome prepareScene(const ScenePaths& paths, SceneStore& store, PreparedScene& prepared,
                          std::FILE* console = stdout);

// The drawing's depth divisor for the store's depthSpan (the sum of the depth
// extremes): minus its magnitude, so deeper quakes always draw lower; 0 for a span
// of 0, which puts every cross in the map plane.
float depthDivisorFor(float depthSpan);

// The day step of a catalogue whose window runs from start to end: one step per
// 1800th of the span, at least a day.
int32_t dayStepFor(const CalendarDate& start, const CalendarDate& end);
