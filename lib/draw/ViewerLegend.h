// The viewer's legend: the colour scale and the crosses' sizes at the main window's
// top right, in the bitmap fonts of its other texts.
#pragma once

#include <cstdint>

#include "draw/OverlayShapes.h"
#include "draw/QuakeLooks.h"

// Draws the legend over the current picture in its viewport's pixels: a dark
// panel, the colour bar of looks with its heading and numbers (windowDays: the span
// of age colours), and the crosses of M3, M5 and M7 at the size the main view
// draws them at zoom. Leaves the matrices as it found them.
void drawLegend(const SceneLooks& looks, int32_t windowDays, float zoom);

// Where drawLegend puts its panel in a viewport width x height, from the top left.
PixelRect viewerLegendPlace(float zoom, int width, int height);
