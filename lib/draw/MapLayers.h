// The map's layers in GL: what lies at the surface under the quakes (plate boundaries
// with their teeth), drawn through whatever camera and view are in force.
#pragma once

#include "draw/Crosses.h"
#include "draw/MapLooks.h"
#include "draw/ViewGeometry.h"

// Plate boundaries: a colour apart from the quakes' ramps, viridis, the coast and the cities.
constexpr Colour plateColour = {1.0f, 0.35f, 0.75f};
// A subduction zone's teeth, in proportion to the frame's height, and their spacing in teeth.
constexpr float toothShareOfHeight = 0.012f;
constexpr float toothSpacing = 2.5f;

// Pixels one scene unit spans at the scene's origin through transform in a viewport
// width x height: the longer of a unit east and a unit north; 0 when the origin lies behind
// the eye.
double pixelsPerSceneUnit(const Matrix4& transform, int width, int height);

// The layers of looks under the quakes, in the current GL context through the matrices in
// force: the plate boundaries in plateColour, lines of mapLineWidth, teeth of
// toothShareOfHeight of the viewport's height on the upper plate's side.
void drawMapUnderlay(const MapLooks& looks);
