// The pieces of one frame: a window's picture into the current GL context, for the
// viewer's display routines, the movie, tests and benchmarks. None of them selects a
// window or swaps; each leaves the projection stack as deep as it found it, and each
// draws only what it is given.
#pragma once

#include "draw/StatusLine.h"
#include "draw/View.h"
#include "scene/Scene.h"
#include "scene/TimeWindowOps.h"

struct SceneLooks;

// Identity projection, black clear of colour and depth.
void clearFrame();

// Applies gluPerspective and the gluLookAt camera of a view (a ViewIndex)
// to the current matrix.
void applyCamera(int viewIndex);

// Draws the status band and its two texts (view's minimum magnitude, window's
// dates) through whatever camera is in force; the main picture draws it with the
// main camera alone. label: how the minimum magnitude reads (the viewer's whole
// part by default).
void drawStatusLine(const View& view, const TimeWindow& window, MagnitudeLabel label = MagnitudeLabel::wholePart);

// The main window's picture on a begun frame: the camera, view's turn, pan and
// zoom pushed on top of it for the scene alone, then the status line. Its city
// labels are the main window's. Pushes the projection matrix twice and pops it
// twice. label: as drawStatusLine's; looks, when given, draw the scene as
// drawScene(..., *looks, pastFrom) does.
void drawMainPicture(const SceneArrays& scene, const View& view, const TimeWindow& window,
                     MagnitudeLabel label = MagnitudeLabel::wholePart, const SceneLooks* looks = nullptr,
                     int pastFrom = 0);

// A fixed view's picture (viewIndex: topDownView, southView or eastView) on a begun
// frame: its camera and the scene, with a fixed view's city labels. Pushes twice
// and pops twice. looks: as drawMainPicture's.
void drawFixedPicture(int viewIndex, const SceneArrays& scene, const View& view, const TimeWindow& window,
                      const SceneLooks* looks = nullptr, int pastFrom = 0);
