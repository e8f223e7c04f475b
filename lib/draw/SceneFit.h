// Framing the whole scene: the views' zoom and pan that hold every coast point, quake
// and city, and a depth exaggeration under which the deepest quake stands at a readable
// fraction of the scene's width, whatever the box, from a town to the whole world.
#pragma once

#include <vector>

#include "draw/ViewGeometry.h"
#include "draw/View.h"
#include "scene/Scene.h"

// The scene's extent in scene units (x, y of every coast point, quake and city) and
// its quakes' depth extremes in km; empty when it holds no point at all.
struct SceneBounds {
    bool empty = true;
    float minX = 0.0f, maxX = 0.0f;
    float minY = 0.0f, maxY = 0.0f;
    float shallowestKm = 0.0f, deepestKm = 0.0f;
};
SceneBounds sceneBounds(const SceneArrays& scene);

// The deepest quake's drawn depth as a fraction of the scene's longer side: its true
// depth in degrees where that lies within these bounds, else the nearer bound, so a
// shallow catalogue still shows its depths and a deep one in a small box stays on screen.
constexpr float fittedDepthLeast = 0.1f;
constexpr float fittedDepthMost = 0.25f;
// Kilometres per degree of a great circle (the Earth's mean radius, 6371 km).
constexpr float kmPerDegree = 111.195f;

// The depth scale (the view's depthScale, for depthDivisor) that draws the deepest quake
// of bounds at the fraction above; startDepthScale where no quake lies below the
// surface, the scene has no width or the divisor is 0.
float fittedDepthScale(const SceneBounds& bounds, float depthDivisor);

// The part of a picture the scene is fitted into, as fractions of its width and height
// counted from its left and its foot, as GL counts them.
struct FitArea {
    double left, bottom, right, top;
};
// The main window's: clear of its edges and of the status band at its foot.
constexpr FitArea mainFitArea = {0.03, 0.075, 0.97, 0.97};
// A fixed view's: clear of its edges.
constexpr FitArea fixedFitArea = {0.04, 0.04, 0.96, 0.96};

// A pose of the main view's camera: its turns and the map's orbit (degrees).
struct FitPose {
    float rotationX, rotationY, orbitDegrees;
};

// The main view with view's depth scale whose zoom and pan hold the whole scene (its
// extent, from its deepest cross to its highest, or the surface) inside area of a
// picture of aspect, in every pose of poses (none: view's own turns, no orbit).
// Everything but zoom and pan is view's own. An empty scene leaves view as it is.
View fittedMainView(const SceneBounds& bounds, float depthDivisor, const View& view, double aspect, FitArea area,
                    const std::vector<FitPose>& poses = {});

// A fixed view's frame (viewIndex: topDownView, southView or eastView) that holds the
// whole scene, drawn at depthScale, inside area of a picture of aspect.
ViewFrame fittedFixedView(int viewIndex, const SceneBounds& bounds, float depthScale, float depthDivisor,
                          double aspect, FitArea area);

// The poses a camera passes through in a straight move from first to last: both ends and
// one every 5 degrees of the largest change between them, for fittedMainView.
std::vector<FitPose> posesBetween(const FitPose& first, const FitPose& last);
