// The quake crosses rasterised on the processor by the project's own line
// rules, taken from Mesa 22.3's llvmpipe (the Debian 12 package) and kept
// whatever renderer runs: pixel for pixel as that llvmpipe draws the same
// GL_LINES, its vertex arithmetic, its clipping, its line rules (diamond exit,
// 1/256 pixel fixed point, the bottom-left fill convention) and its colour
// interpolation and rounding, reproduced operation for operation. Lines of any
// whole width up to widestRasterLine pixels, as aliased lines are drawn. No GL here: the GL side (handing the picture over, the probe) is
// RasterDrawing and CrossProbe.
#pragma once

#include <cstdint>

#include "draw/Crosses.h"
#include "scene/SceneRecords.h"

// Whether lines are clipped at the four sides of the view volume, or only at
// its near and far planes, drawing the rest to the edge of the framebuffer (a
// guard band). The rules clip, as Mesa 22.3's llvmpipe does in a GLX window and
// a surfaceless EGL pbuffer alike; the probe measures the other beside it.
enum class SideClipping : uint8_t { clipped, guardBand };

// The widest lines the rules draw, in pixels (the frame pieces' widths grow by
// one for every 540 rows).
constexpr int widestRasterLine = 16;

// Everything of the GL state a cross's pixels depend on: the projection (the
// model-view matrix is the identity), the viewport transform in the
// framebuffer's top-down rows, the framebuffer's size, the side clipping and
// the line width.
struct RasterView {
    float projection[16];  // column-major, as glGetFloatv gives it
    float scale[2];        // viewport scale, y negative (rows run downwards)
    float translate[2];
    int width;   // framebuffer, pixels
    int height;
    SideClipping sides;
    int lineWidth;  // whole pixels, 1 to widestRasterLine
};

// The view for glViewport(x, y, w, h) in a framebuffer of width x height, with
// glLineWidth(lineWidth).
RasterView rasterViewOf(const float projection[16], const int viewport[4], int width, int height,
                        SideClipping sides, int lineWidth = 1);

// A position in clip space.
struct ClipPoint {
    float x, y, z, w;
};

// The projection applied to (x, y, z, 1) as the fixed-function vertex program does.
ClipPoint clipPointOf(const float projection[16], float x, float y, float z);

// One line ready to rasterise: the corners of its quadrilateral (the line's
// width across its minor axis) in 24.8 fixed point (a pixel is covered where it lies inside all four edges
// at its centre), its pixel bounds (inclusive) and its colour: red, green, blue
// and alpha bytes in that order, or, where a channel's perspective
// interpolation may round either way from pixel to pixel, ColourPlanes to
// evaluate at each.
struct LineSetup {
    int32_t x[4];
    int32_t y[4];
    int16_t left, right, top, bottom;  // rows counted from the top
    uint32_t rgba;
    int32_t planes;  // index of its ColourPlanes, or -1 when its colour is the same everywhere
};

// The plane equations of channel / w (red, green, blue) and of 1 / w over the
// framebuffer, for the channels in varying (bit 0 red, 1 green, 2 blue).
struct ColourPlanes {
    float a0[3], dx[3], dy[3];
    float wA0, wDx, wDy;
    uint32_t varying;
};

// Sets up the line from a to b (clip space) in colour (each channel clamped to
// [0, 1] as GL clamps a vertex colour): false when it draws nothing (outside the
// view volume, no length, or off the framebuffer). When a channel varies, planes
// receives the planes and line.planes is 0 (the caller files them and sets the
// index). ok is cleared when the line is beyond what the reproduction covers (a
// coordinate not finite or past a million pixels); the caller then draws the
// picture through GL instead.
bool setUpLine(const RasterView& view, const ClipPoint& a, const ClipPoint& b, const Colour& colour,
               LineSetup& line, ColourPlanes& planes, bool& ok);
// The same in a plain cross's colour, (1, shade, 0).
bool setUpLine(const RasterView& view, const ClipPoint& a, const ClipPoint& b, float shade, LineSetup& line,
               ColourPlanes& planes, bool& ok);

// Writes the line's pixels into a picture of width x height RGBA pixels stored
// bottom row first, as glDrawPixels takes them; with keepDrawn, only into
// pixels still 0 (for lines drawn last to first). planes are the line's colour
// planes when it has them, else nullptr.
void rasterizeLine(const LineSetup& line, const ColourPlanes* planes, int width, int height, bool keepDrawn,
                   uint32_t* picture);

// Pixels from left to right and top to bottom (rows counted from the top), inclusive.
struct PixelBox {
    int left, right, top, bottom;
};

// A box holding every pixel the lines between these points can cover, when all
// of them lie inside the view volume (false otherwise, or when the box would
// hold no pixel of the framebuffer).
bool pixelBoxOf(const RasterView& view, const ClipPoint* points, int count, PixelBox& box);

// Whether every pixel of box is already drawn (not 0) in a picture laid out as
// rasterizeLine's.
bool boxIsDrawn(const PixelBox& box, int width, int height, const uint32_t* picture);
