// The quadrilateral an aliased line covers by the project's rules (taken from
// Mesa 22.3's llvmpipe, draw/CrossRaster.h), in the 24.8 fixed point its edges
// are tested in. For the rasteriser's own files.
#pragma once

#include <cstdint>

#include "draw/LineClipping.h"

constexpr int fixedOrder = 8;  // 1/256 pixel
constexpr int fixedOne = 1 << fixedOrder;

// The four corners of the line from a to b (window points), lineWidth whole
// pixels across its minor axis, after the diamond-exit rule has decided whether
// each end's pixel is drawn: an end whose pixel the rule drops (or adds) has its
// edge moved half a pixel. Corners 0 and 3 at one end, 1 and 2 at the other.
void lineCorners(WindowPoint a, WindowPoint b, int lineWidth, int32_t x[4], int32_t y[4]);
