// The map's layers in GL: what lies at the surface under the quakes (plate boundaries
// with their teeth), drawn through whatever camera and view are in force.
#pragma once

#include <functional>
#include <vector>

#include "draw/Crosses.h"
#include "draw/MapGeometry.h"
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

// The graticule of a picture: its step, from the degrees the picture spans of the scene
// (the longer side of looks.bounds, or less where the view shows less of it), and its
// lines over looks.bounds, in degrees (the scene's origin at centreX, centreY).
struct Graticule {
    double step;
    std::vector<GraticuleLine> lines;
};
Graticule pictureGraticule(const MapLooks& looks, float centreX, float centreY, const Matrix4& transform, int width,
                           int height);

// The graticule's lines: grey, under everything else the map draws.
constexpr Colour graticuleColour = {0.45f, 0.45f, 0.45f};

// The layers of looks under the quakes, in the current GL context through the matrices in
// force: the sea over the whole viewport, the land's triangles, the graticule's lines, then the plate boundaries in plateColour, lines of
// mapLineWidth, teeth of toothShareOfHeight of the viewport's height on the upper plate's
// side. centreX, centreY: the degrees at the scene's origin.
void drawMapUnderlay(const MapLooks& looks, float centreX, float centreY);

struct RgbaPicture;

// Reads the current framebuffer's width x height picture back, lets lay draw over it
// (top row first) and writes it back: how the viewer lays the overlay that the movie lays
// over the frames it reads back. Leaves the matrices as it found them.
void layOverDrawnPicture(int width, int height, const std::function<void(RgbaPicture)>& lay);
