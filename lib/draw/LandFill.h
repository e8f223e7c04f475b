// The land's fill: rings of MapPoints made into triangles once (GLU's tessellator, by the
// odd winding rule, so a lake within a ring is water), drawn at the surface every frame.
#pragma once

#include <string>
#include <vector>

#include "scene/SceneRecords.h"

// The triangles (x, y of three corners each, six floats) that cover the rings of points,
// each ring the run of points up to one flagged endsRing (the last ring closed at the end),
// as the coast's loops are. Rings of fewer than three points, and those that run out and
// back over themselves, cover nothing.
std::vector<float> landTriangles(const MapPoint* points, int count);

struct SceneArrays;

// The land's triangles of a scene: of the land file at path (scene/LandRings.h, moved as
// the scene was), or with an empty path of the scene's own coast rings. False, after the
// console line that says why, when the file cannot be loaded.
bool sceneLandTriangles(const std::string& path, const SceneArrays& scene, std::vector<float>& triangles);
