// The pieces of one frame: a window's picture into the current GL context, for the
// viewer's display routines, the movie, tests and benchmarks. None of them selects a
// window or swaps; each leaves the projection stack as deep as it found it, and each
// draws only what it is given.
#pragma once

#include "draw/Cameras.h"
#include "draw/CrossDrawing.h"
#include "draw/StatusLine.h"
#include "draw/View.h"
#include "draw/ViewGeometry.h"
#include "scene/Scene.h"
#include "scene/TimeWindowOps.h"

struct SceneLooks;
struct MapLooks;
class CrossRasterizer;

// What a picture drawn outside the viewer's windows may show beyond the viewer's
// own; the defaults draw exactly the viewer's picture.
struct PictureOptions {
    MagnitudeLabel label = MagnitudeLabel::wholePart;  // how the status line shows the minimum
    const SceneLooks* looks = nullptr;  // when given, the scene as drawScene(..., *looks, pastFrom) draws it
    int pastFrom = 0;
    // When given with a known target, the crosses take its path (draw/RasterDrawing.h):
    // rasterised on a software renderer, from vertex buffers on a hardware driver.
    CrossRasterizer* rasterizer = nullptr;
    // What the picture is drawn into: its context's kind and its framebuffer's size,
    // as the program that made the context knows them.
    DrawingTarget target;
    // The map turned about its vertical axis, after the user's turns: positive
    // turns it anticlockwise as seen from above.
    float orbitDegrees = 0.0f;
    // The picture's width over its height: the cameras keep their 60-degree height
    // and see more to the sides, and the status band and its texts spread to match.
    double aspect = aspectRatio;
    // A fixed view's framing after its camera (draw/SceneFit.h); the default is the
    // viewer's own fixed view.
    ViewFrame frame;
    // When given, the map's layers (draw/MapLooks.h) beside the scene.
    const MapLooks* map = nullptr;
    // A fixed view's picture that the map's overlay is laid over (the movie's one small
    // view alone); the main picture always is.
    bool overlaid = false;
};

// Identity projection, black clear of colour and depth.
void clearFrame();

// Applies gluPerspective (of aspect) and the gluLookAt camera of a view (a
// ViewIndex) to the current matrix.
void applyCamera(int viewIndex, double aspect = aspectRatio);

// Draws the status band and its two texts (view's minimum magnitude, window's
// dates) through whatever camera is in force; the main picture draws it with the
// main camera alone. label: how the minimum magnitude reads (the viewer's whole
// part by default); aspect: the picture's, which the band and texts spread to.
void drawStatusLine(const View& view, const TimeWindow& window, MagnitudeLabel label = MagnitudeLabel::wholePart,
                    double aspect = aspectRatio);

// The main window's picture on a begun frame: the camera, view's turn, pan and
// zoom pushed on top of it for the scene alone, then the status line. Its city
// labels are the main window's. Pushes the projection matrix twice and pops it
// twice.
void drawMainPicture(const SceneArrays& scene, const View& view, const TimeWindow& window,
                     const PictureOptions& options = PictureOptions{});

// A fixed view's picture (viewIndex: topDownView, southView or eastView) on a begun
// frame: its camera, options' frame, and the scene, with a fixed view's city labels.
// Pushes twice and pops twice.
void drawFixedPicture(int viewIndex, const SceneArrays& scene, const View& view, const TimeWindow& window,
                      const PictureOptions& options = PictureOptions{});
