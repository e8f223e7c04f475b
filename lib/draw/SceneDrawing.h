// The scene all four windows show: quake crosses, coast loops, city markers
// and labels, and the bitmap text of the status line. Sets no matrix, clears
// nothing, swaps nothing: the frame pieces do that around it. Everything it
// draws comes in as parameters.
#pragma once

#include <vector>

#include "draw/Crosses.h"
#include "draw/View.h"
#include "scene/Scene.h"
#include "scene/TimeWindowOps.h"

// Fixed values of the drawing (scene units).
constexpr float citySquareHalfSide = 0.1f;
// A label starts this far along +x from its city: at the square's right edge.
constexpr float labelOffsetX = 0.1f;
constexpr Colour coastColour = {1.0f, 1.0f, 1.0f};
constexpr Colour cityColour = {0.0f, 0.8f, 0.0f};
constexpr Colour labelColour = {1.0f, 1.0f, 1.0f};
// The dark edge of a label drawn on top of the quakes.
constexpr Colour labelOutlineColour = {0.0f, 0.0f, 0.0f};

// The GLUT bitmap font of a city label: HELVETICA_10 outside the main window;
// in it, chosen by zoom (more than 3: TIMES_ROMAN_24; from 1.25: HELVETICA_18;
// from 0.7: 9_BY_15; from 0.5: 8_BY_13; from 0.25: HELVETICA_12; below: HELVETICA_10).
void* labelFont(float zoom, bool inMainWindow);

class CrossRasterizer;
struct DrawingTarget;

// Draws the quakes of window that pass view's magnitude filter, then the coast
// loops, then the cities of scene into the current GL context, with the city
// labels of the main window (inMainWindow) or of a fixed view. With a rasteriser
// (draw/RasterDrawing.h) and the target the picture is drawn in (its context's
// kind and its framebuffer's size, draw/CrossDrawing.h), the crosses take the
// rasteriser's path: rasterised on its threads on a software renderer, drawn
// from vertex buffers on a hardware driver. Without either, GL draws them in
// immediate mode.
void drawScene(const SceneArrays& scene, const View& view, const TimeWindow& window, bool inMainWindow,
               CrossRasterizer* rasterizer = nullptr, const DrawingTarget* target = nullptr);

struct SceneLooks;

// A label's place in window pixels: its left and bottom edges and its size.
struct LabelBox {
    float left, bottom, width, height;
};

// Which labels to draw so that none covers another: each in turn is kept unless it
// overlaps one kept before it (boxes that only touch do not overlap).
std::vector<bool> labelsClearOfEachOther(const std::vector<LabelBox>& boxes);

// drawScene under looks (draw/QuakeLooks.h): plain looks draw exactly drawScene's
// picture; others colour, order, keep and fade quakes as looks say, pastFrom being
// the first record the cumulative past counts from, and may draw the labels last.
// rasterizer and target as above: the looked crosses take the same path.
void drawScene(const SceneArrays& scene, const View& view, const TimeWindow& window, bool inMainWindow,
               const SceneLooks& looks, int pastFrom, CrossRasterizer* rasterizer = nullptr,
               const DrawingTarget* target = nullptr);

// Draws one city: a green square about (x, y, z), then its name in white,
// starting at the square's right edge, in labelFont(zoom, inMainWindow).
void drawCityMarker(float x, float y, float z, const char* name, float zoom, bool inMainWindow);

// Writes text in GLUT_BITMAP_HELVETICA_18 from the 2D raster position (x, y),
// in the colour current at the call.
void drawText(float x, float y, const char* text);
