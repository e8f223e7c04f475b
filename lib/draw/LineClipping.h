// A line's way from clip space to the window by the project's rules (taken from
// Mesa 22.3's llvmpipe, draw/CrossRaster.h): which planes of the view volume a
// vertex lies outside, the cuts the clipper makes there and the viewport
// transform, each as that release computes it. For the rasteriser's own files.
#pragma once

#include "draw/CrossRaster.h"

// Built twice, for processors with and without fused multiply-add: the FMA
// instructions are what makes the fused operations cheap. clang before 15 gives
// the dispatcher of such a function another name than the function's own, so
// calls from other files find nothing to link to; there the one version is built
// (with the same results: every fused operation is written out as std::fma).
#if defined(__clang__) && __clang_major__ < 15
#define FMA_CLONES
#else
#define FMA_CLONES __attribute__((target_clones("fma", "default")))
#endif

// Past this many pixels from the origin the 24.8 arithmetic of a line's edges
// would need more than 32 bits for an edge's slope.
constexpr float farthestCoordinate = 1048576.0f;

// A vertex in the window: pixels, rows counted from the top.
struct WindowPoint {
    float x, y;
};

// Which planes of the view volume p lies outside: bits 0-3 the sides (none under
// a guard band), 4 the near plane, 5 the far one.
unsigned outsideMask(const ClipPoint& p, SideClipping sides);

// The viewport transform of a vertex the vertex program left unclipped (its
// multiply and add fused); inverseW receives 1 / w.
WindowPoint windowPointOf(const RasterView& view, const ClipPoint& p, float& inverseW);

// The ends in the window of the line from a to b, cut at the planes of the view
// volume they lie outside of (outsideA, outsideB: their outsideMask), with 1 / w
// at each: false when nothing of the line is left (or a distance to a plane is
// not finite).
bool clippedLineEnds(const RasterView& view, const ClipPoint& a, const ClipPoint& b, unsigned outsideA,
                     unsigned outsideB, WindowPoint& p, WindowPoint& q, float& inverseWA, float& inverseWB);
