// The project's line rules, taken from Mesa 22.3's llvmpipe (the Debian 12
// package) and kept as they are whatever renderer runs: every float operation
// here is the one that Mesa release performs, in its order, a fused multiply-add
// only where its generated code fuses, two roundings where it rounds twice. The
// file is built with floating-point contraction off so the compiler fuses
// nothing on its own.
//
// Each step and the Mesa 22.3 routine it mirrors:
//   clipPointOf            the fixed-function vertex program's position
//                          (ffvertex_prog.c, emit_transpose_matrix_transform_vec4:
//                          a MUL and three MADs, unfused), run by draw_llvm.c
//   outsideMask            draw_llvm.c, generate_clipmask
//   windowPointOf          draw_llvm.c, generate_viewport (1/w by division, then
//                          lp_build_fmuladd)
//   insideDistance, the    draw_pipe_clip.c, do_clip_line (dot4 with each plane,
//   cuts in setUpLine      t = d0 / (d0 - d1), dropped when t0 + t1 >= 1)
//   along,                 draw_pipe_clip.c, interp and interp_attr; the window
//   clippedWindowPointOf   position of a new vertex computed there in C
//   lineCorners            lp_setup_line.c, try_setup_line: the diamond-exit
//                          rule, the half-pixel shifts, subpixel_snap to 1/256
//   the bounds in setUpLine  try_setup_line's bounding box, cut to the scissor
//                          (here the framebuffer)
//   the colour planes      lp_setup_line.c, setup_line_coefficients and
//                          line_apply_coef / perspective_coef
//   unormByteOf            lp_bld_conv.c, lp_build_clamped_float_to_unsigned_norm
//   varyingColour          lp_bld_interp.c, the perspective attribute interpolation
//   rasterizeLine          lp_rast_tri.c, lp_rast_triangle_4: four edge
//                          functions, a pixel covered where all are positive
//                          at its centre, the fill convention in their constants
// pixelBoxOf and boxIsDrawn are the project's own: they only skip work.
#include "draw/CrossRaster.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int fixedOrder = 8;  // 1/256 pixel
constexpr int fixedOne = 1 << fixedOrder;
// Past this many pixels from the origin the 24.8 arithmetic below would need
// more than 32 bits for an edge's slope.
constexpr float farthestCoordinate = 1048576.0f;
// How far (relatively) the perspective interpolation of a constant colour may
// stray from it: some ulps of float, well inside this.
constexpr float channelTolerance = 1.0e-5f;

struct WindowPoint {
    float x, y;
};

int roundToInt(float value) {
    return value >= 0.0f ? static_cast<int>(value + 0.5f) : static_cast<int>(value - 0.5f);
}

int snapped(float value) {
    return roundToInt(static_cast<float>(fixedOne) * value);
}

float fractionOf(float value) {
    return value - std::floor(value);
}

// The viewport transform of a vertex the vertex program left unclipped: its
// multiply and add are fused in the generated code.
WindowPoint windowPointOf(const RasterView& view, const ClipPoint& p, float& inverseW) {
    inverseW = 1.0f / p.w;
    return WindowPoint{std::fma(p.x * inverseW, view.scale[0], view.translate[0]),
                       std::fma(p.y * inverseW, view.scale[1], view.translate[1])};
}

// The same transform of a vertex the clipper made, in plain C: rounded twice.
WindowPoint clippedWindowPointOf(const RasterView& view, const ClipPoint& p, float& inverseW) {
    inverseW = 1.0f / p.w;
    const float x = p.x * inverseW * view.scale[0];
    const float y = p.y * inverseW * view.scale[1];
    return WindowPoint{x + view.translate[0], y + view.translate[1]};
}

// Which planes of the view volume a point lies outside: bits 0-3 the sides,
// 4 the near plane, 5 the far one.
unsigned outsideMask(const ClipPoint& p, SideClipping sides) {
    unsigned mask = 0;
    if (sides == SideClipping::clipped) {
        if (p.x > p.w) mask |= 1u;
        if (-p.w > p.x) mask |= 2u;
        if (p.y > p.w) mask |= 4u;
        if (-p.w > p.y) mask |= 8u;
    }
    if (-p.w > p.z) mask |= 16u;
    if (p.z > p.w) mask |= 32u;
    return mask;
}

// A point's signed distance inside plane i, as a four-term dot product with the
// plane (w - x, w + x, w - y, w + y, w + z, w - z).
float insideDistance(const ClipPoint& p, int plane) {
    static const float planes[6][4] = {{-1, 0, 0, 1}, {1, 0, 0, 1}, {0, -1, 0, 1},
                                       {0, 1, 0, 1},  {0, 0, 1, 1}, {0, 0, -1, 1}};
    const float* q = planes[plane];
    return p.x * q[0] + p.y * q[1] + p.z * q[2] + p.w * q[3];
}

ClipPoint along(const ClipPoint& from, const ClipPoint& to, float t) {
    return ClipPoint{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z),
                     from.w + t * (to.w - from.w)};
}

bool isInfOrNan(float value) {
    return !std::isfinite(value);
}

// A vertex colour channel as GL clamps it: to [0, 1], NaN to 0.
float clampedChannel(float value) {
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

}  // namespace

RasterView rasterViewOf(const float projection[16], const int viewport[4], int width, int height,
                        SideClipping sides) {
    RasterView view{};
    std::copy(projection, projection + 16, view.projection);
    const float halfWidth = static_cast<float>(viewport[2]) / 2.0f;
    const float halfHeight = static_cast<float>(viewport[3]) / 2.0f;
    view.scale[0] = halfWidth;
    view.translate[0] = halfWidth + static_cast<float>(viewport[0]);
    // The framebuffer's rows run downwards: y is mirrored about its middle.
    view.scale[1] = -halfHeight;
    view.translate[1] = static_cast<float>(height) - (halfHeight + static_cast<float>(viewport[1]));
    view.width = width;
    view.height = height;
    view.sides = sides;
    return view;
}

ClipPoint clipPointOf(const float m[16], float x, float y, float z) {
    return ClipPoint{((m[0] * x + m[4] * y) + m[8] * z) + m[12], ((m[1] * x + m[5] * y) + m[9] * z) + m[13],
                     ((m[2] * x + m[6] * y) + m[10] * z) + m[14], ((m[3] * x + m[7] * y) + m[11] * z) + m[15]};
}


// The byte llvmpipe stores for a fragment colour channel of this value: scaled
// and rounded to even, as the conversion instruction does; NaN and negatives give 0.
static uint8_t unormByteOf(float value) {
    const float scaled = std::fmin(value, 1.0f) * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    return static_cast<uint8_t>(std::nearbyint(scaled));
}

namespace {

// The four corners of a one-pixel-wide line from a to b in 24.8 fixed point,
// after the diamond-exit rule has decided whether each end's pixel is drawn: an
// end whose pixel the rule drops (or adds) has its edge moved half a pixel.
// try_setup_line's two branches, x-major and y-major, as Mesa 22.3 writes them.
void lineCorners(WindowPoint a, WindowPoint b, int x[4], int y[4]) {
    const float pixelOffset = 0.5f;
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    float x1diff = a.x - std::floor(a.x) - 0.5f;
    float y1diff = a.y - std::floor(a.y) - 0.5f;
    float x2diff = b.x - std::floor(b.x) - 0.5f;
    float y2diff = b.y - std::floor(b.y) - 0.5f;
    const WindowPoint* first = &a;
    const WindowPoint* second = &b;
    float startShiftX = 0, startShiftY = 0, endShiftX = 0, endShiftY = 0;
    const auto nonNegative = [](float v) { return v >= 0; };
    const int halfWidth = fixedOne / 2;
    if (std::fabs(dx) >= std::fabs(dy)) {
        const float dydx = dy / dx;
        if (y2diff == -0.5f && dy < 0.0f) y2diff = 0.5f;
        bool drawStart;
        if (std::fabs(x1diff) + std::fabs(y1diff) < 0.5f) {
            drawStart = true;
        } else if (nonNegative(x1diff) == nonNegative(-dx)) {
            drawStart = false;
        } else if (nonNegative(-y1diff) != nonNegative(dy)) {
            drawStart = true;
        } else {
            const float crossing = fractionOf(a.y) + x1diff * dydx;
            drawStart = crossing < 1.0f && crossing > 0.0f;
        }
        bool drawEnd;
        if (std::fabs(x2diff) + std::fabs(y2diff) < 0.5f) {
            drawEnd = false;
        } else if (nonNegative(x2diff) != nonNegative(-dx)) {
            drawEnd = false;
        } else if (nonNegative(-y2diff) == nonNegative(dy)) {
            drawEnd = true;
        } else {
            const float crossing = fractionOf(b.y) + x2diff * dydx;
            drawEnd = crossing < 1.0f && crossing > 0.0f;
        }
        if (dx < 0.0f) {
            std::swap(first, second);
            if ((x1diff <= 0.f) != drawStart) {
                endShiftX = -x1diff - 0.5f;
                endShiftY = endShiftX * dydx;
            }
            // An end exactly on a pixel centre counts as drawn on either side.
            if ((x2diff >= 0.f) != drawEnd) {
                startShiftX = -x2diff - 0.5f;
                startShiftY = startShiftX * dydx;
            }
        } else {
            if ((x1diff > 0.f) != drawStart) {
                startShiftX = -x1diff + 0.5f;
                startShiftY = startShiftX * dydx;
            }
            if ((x2diff <= 0.f) != drawEnd) {
                endShiftX = -x2diff + 0.5f;
                endShiftY = endShiftX * dydx;
            }
        }
        x[0] = x[3] = snapped(first->x + startShiftX - pixelOffset);
        x[1] = x[2] = snapped(second->x + endShiftX - pixelOffset);
        const int startY = snapped(first->y + startShiftY - pixelOffset);
        const int endY = snapped(second->y + endShiftY - pixelOffset);
        y[0] = startY - halfWidth;
        y[1] = endY - halfWidth;
        y[2] = endY + halfWidth;
        y[3] = startY + halfWidth;
    } else {
        const float dxdy = dx / dy;
        if (x2diff == -0.5f && dx < 0.0f) x2diff = 0.5f;
        bool drawStart;
        if (std::fabs(x1diff) + std::fabs(y1diff) < 0.5f) {
            drawStart = true;
        } else if (nonNegative(-y1diff) == nonNegative(dy)) {
            drawStart = false;
        } else if (nonNegative(x1diff) != nonNegative(-dx)) {
            drawStart = true;
        } else {
            const float crossing = fractionOf(a.x) + y1diff * dxdy;
            drawStart = crossing < 1.0f && crossing > 0.0f;
        }
        bool drawEnd;
        if (std::fabs(x2diff) + std::fabs(y2diff) < 0.5f) {
            drawEnd = false;
        } else if (nonNegative(-y2diff) != nonNegative(dy)) {
            drawEnd = false;
        } else if (nonNegative(x2diff) == nonNegative(-dx)) {
            drawEnd = true;
        } else {
            // >= where the three sibling tests use >: try_setup_line's y-major
            // end test is written so, and the two rules differ for an end whose
            // crossing falls exactly on its pixel's left edge (fraction 0), which
            // the exact-grid line test draws; with > those ends lose a pixel
            // that GL draws.
            const float crossing = fractionOf(b.x) + y2diff * dxdy;
            drawEnd = crossing < 1.0f && crossing >= 0.0f;
        }
        // The bottom-left fill convention: GL's rows run upwards, the framebuffer's down.
        if (dy > 0.0f) {
            std::swap(first, second);
            if ((y1diff >= 0.f) != drawStart) {
                endShiftY = -y1diff + 0.5f;
                endShiftX = endShiftY * dxdy;
            }
            if ((y2diff <= 0.f) != drawEnd) {
                startShiftY = -y2diff + 0.5f;
                startShiftX = startShiftY * dxdy;
            }
        } else {
            if ((y1diff < 0.f) != drawStart) {
                startShiftY = -y1diff - 0.5f;
                startShiftX = startShiftY * dxdy;
            }
            if ((y2diff >= 0.f) != drawEnd) {
                endShiftY = -y2diff - 0.5f;
                endShiftX = endShiftY * dxdy;
            }
        }
        const int startX = snapped(first->x + startShiftX - pixelOffset);
        const int endX = snapped(second->x + endShiftX - pixelOffset);
        x[0] = startX - halfWidth;
        x[1] = endX - halfWidth;
        x[2] = endX + halfWidth;
        x[3] = startX + halfWidth;
        y[0] = y[3] = snapped(first->y + startShiftY - pixelOffset);
        y[1] = y[2] = snapped(second->y + endShiftY - pixelOffset);
    }
}

}  // namespace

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

FMA_CLONES bool setUpLine(const RasterView& view, const ClipPoint& a, const ClipPoint& b, const Colour& colour,
                          LineSetup& line, ColourPlanes& planes, bool& ok) {
    const unsigned outsideA = outsideMask(a, view.sides);
    const unsigned outsideB = outsideMask(b, view.sides);
    if ((outsideA & outsideB) != 0) return false;
    float inverseWA = 0.0f, inverseWB = 0.0f;
    WindowPoint p = windowPointOf(view, a, inverseWA);
    WindowPoint q = windowPointOf(view, b, inverseWB);
    if ((outsideA | outsideB) != 0) {
        float cutA = 0.0f, cutB = 0.0f;
        for (int plane = 0; plane < 6; ++plane) {
            if (((outsideA | outsideB) & (1u << plane)) == 0) continue;
            const float da = insideDistance(a, plane);
            const float db = insideDistance(b, plane);
            if (isInfOrNan(da) || isInfOrNan(db)) return false;
            if (db < 0.0f) cutB = std::max(cutB, db / (db - da));
            if (da < 0.0f) cutA = std::max(cutA, da / (da - db));
            if (cutA + cutB >= 1.0f) return false;
        }
        if (outsideA != 0) p = clippedWindowPointOf(view, along(a, b, cutA), inverseWA);
        if (outsideB != 0) q = clippedWindowPointOf(view, along(b, a, cutB), inverseWB);
    }
    if (!(std::fabs(p.x) < farthestCoordinate && std::fabs(p.y) < farthestCoordinate &&
          std::fabs(q.x) < farthestCoordinate && std::fabs(q.y) < farthestCoordinate)) {
        ok = false;
        return false;
    }
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    if (dx * dx + dy * dy == 0) return false;
    // try_setup_line from here on.

    int* x = line.x;
    int* y = line.y;
    lineCorners(p, q, x, y);
    const int left = std::max((std::min({x[0], x[1], x[2], x[3]}) + (fixedOne - 1)) >> fixedOrder, 0);
    const int right =
        std::min(((std::max({x[0], x[1], x[2], x[3]}) + (fixedOne - 1)) >> fixedOrder) - 1, view.width - 1);
    const int top = std::max((std::min({y[0], y[1], y[2], y[3]}) + fixedOne) >> fixedOrder, 0);
    const int bottom = std::min(((std::max({y[0], y[1], y[2], y[3]}) + fixedOne) >> fixedOrder) - 1, view.height - 1);
    if (left > right || top > bottom) return false;
    line.left = static_cast<int16_t>(left);
    line.right = static_cast<int16_t>(right);
    line.top = static_cast<int16_t>(top);
    line.bottom = static_cast<int16_t>(bottom);
    // The vertex colour is clamped before it is interpolated, with perspective,
    // across the line. A constant channel comes out of the interpolation within
    // some ulps of itself, which moves its byte only where it lies next to a
    // half-way point (a green of 0.5 is 127.5): such channels are evaluated at
    // each pixel, the others are one byte for the whole line. For a plain cross
    // that is green alone: red is 1 and blue 0.
    const float channels[3] = {clampedChannel(colour.red), clampedChannel(colour.green), clampedChannel(colour.blue)};
    line.rgba = 0xff000000u;
    uint32_t varying = 0;
    for (int c = 0; c < 3; ++c) {
        const float channel = channels[c];
        line.rgba |= static_cast<uint32_t>(channel == 1.0f ? 255 : unormByteOf(channel)) << (8 * c);
        // 0 and 1 come out of the interpolation as 0 and 255 whatever its ulps.
        if (channel != 0.0f && channel != 1.0f &&
            unormByteOf(channel * (1.0f - channelTolerance)) != unormByteOf(channel * (1.0f + channelTolerance)))
            varying |= 1u << c;
    }
    line.planes = varying != 0 ? 0 : -1;
    if (varying != 0) {
        // The plane equations of channel / w and 1 / w, from the first vertex as
        // given (not the one the corners start from), stretched along the major
        // axis only, as setup_line_coefficients interpolates.
        float alongX = dx, alongY = dy;
        if (std::fabs(dx) >= std::fabs(dy)) {
            const float dydx = dy / dx;
            alongX = dx * (1.0f + dydx * dydx);
            alongY = 0.0f;
        } else {
            const float dxdy = dx / dy;
            alongX = 0.0f;
            alongY = dy * (1.0f + dxdy * dxdy);
        }
        const float inverseArea = 1.0f / (dx * dx + dy * dy);
        const auto plane = [&](float atA, float atB, float& a0, float& perX, float& perY) {
            const float difference = atA - atB;
            perX = difference * alongX * inverseArea;
            perY = difference * alongY * inverseArea;
            a0 = atA - (perX * (p.x - 0.5f) + perY * (p.y - 0.5f));
        };
        planes.varying = varying;
        for (int c = 0; c < 3; ++c) {
            if ((varying & (1u << c)) == 0) continue;
            plane(channels[c] * inverseWA, channels[c] * inverseWB, planes.a0[c], planes.dx[c], planes.dy[c]);
        }
        plane(inverseWA, inverseWB, planes.wA0, planes.wDx, planes.wDy);
    }
    return true;
}

bool setUpLine(const RasterView& view, const ClipPoint& a, const ClipPoint& b, float shade, LineSetup& line,
               ColourPlanes& planes, bool& ok) {
    return setUpLine(view, a, b, crossColour(shade), line, planes, ok);
}

// The largest integer not above a / b, for b > 0.
static int64_t floorDivision(int64_t a, int64_t b) {
    const int64_t quotient = a / b;
    return quotient * b > a ? quotient - 1 : quotient;
}

// The colour at a pixel where a channel varies: the fragment's interpolation of
// channel / w and of 1 / w at the pixel's corner (the half pixel is in the
// planes), fused as the generated code fuses them.
static uint32_t varyingColour(uint32_t rgba, const ColourPlanes& planes, int column, int row) {
    const float x = static_cast<float>(column);
    const float y = static_cast<float>(row);
    const float inverseW = std::fma(planes.wDy, y, std::fma(planes.wDx, x, planes.wA0));
    const float w = 1.0f / inverseW;
    for (int c = 0; c < 3; ++c) {
        if ((planes.varying & (1u << c)) == 0) continue;
        const float overW = std::fma(planes.dy[c], y, std::fma(planes.dx[c], x, planes.a0[c]));
        const float value = std::fmin(std::fmax(overW * w, 0.0f), 1.0f);
        rgba = (rgba & ~(0xffu << (8 * c))) | static_cast<uint32_t>(unormByteOf(value)) << (8 * c);
    }
    return rgba;
}

FMA_CLONES void rasterizeLine(const LineSetup& line, const ColourPlanes* planes, int width, int height, bool keepDrawn,
                              uint32_t* picture) {
    // The four edges: a pixel centre is inside where each is positive. Left
    // edges, and with the bottom-left convention horizontal edges below, own
    // the centres they pass through.
    int64_t c[4], stepX[4], stepY[4];
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) & 3;
        const int64_t dcdy = line.x[i] - line.x[j];
        const int64_t dcdx = line.y[i] - line.y[j];
        c[i] = dcdx * line.x[i] - dcdy * line.y[i];
        if (dcdx < 0 || (dcdx == 0 && dcdy < 0)) ++c[i];
        stepX[i] = dcdx * fixedOne;
        stepY[i] = dcdy * fixedOne;
    }
    const auto write = [&](uint32_t* out, int column, int row) {
        if (keepDrawn && out[column] != 0) return;
        out[column] = planes == nullptr ? line.rgba : varyingColour(line.rgba, *planes, column, row);
    };
    // A narrow line is tested pixel by pixel across its bounds; a wide one (a
    // long slanting line) would spend most of that on pixels it misses.
    constexpr int narrowest = 12;
    if (line.right - line.left < narrowest) {
        for (int row = line.top; row <= line.bottom; ++row) {
            uint32_t* out = picture + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width);
            int64_t e[4];
            for (int i = 0; i < 4; ++i) e[i] = c[i] + stepY[i] * row - stepX[i] * line.left;
            for (int column = line.left; column <= line.right; ++column) {
                if (e[0] > 0 && e[1] > 0 && e[2] > 0 && e[3] > 0) write(out, column, row);
                for (int i = 0; i < 4; ++i) e[i] -= stepX[i];
            }
        }
        return;
    }
    for (int row = line.top; row <= line.bottom; ++row) {
        // Each edge bounds the row's covered columns on one side: those where
        // it is positive, found by division.
        int first = line.left;
        int last = line.right;
        for (int i = 0; i < 4 && first <= last; ++i) {
            const int64_t atRowStart = c[i] + stepY[i] * row;  // the edge at column 0
            if (stepX[i] > 0) {
                last = static_cast<int>(std::min<int64_t>(last, floorDivision(atRowStart - 1, stepX[i])));
            } else if (stepX[i] < 0) {
                first = static_cast<int>(std::max<int64_t>(first, floorDivision(-atRowStart, -stepX[i]) + 1));
            } else if (atRowStart <= 0) {
                last = first - 1;
            }
        }
        uint32_t* out = picture + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width);
        for (int column = first; column <= last; ++column) write(out, column, row);
    }
}

FMA_CLONES bool pixelBoxOf(const RasterView& view, const ClipPoint* points, int count, PixelBox& box) {
    float left = 0, right = 0, top = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
        if (outsideMask(points[i], view.sides) != 0) return false;
        float inverseW = 0.0f;
        const WindowPoint p = windowPointOf(view, points[i], inverseW);
        if (!(std::fabs(p.x) < farthestCoordinate && std::fabs(p.y) < farthestCoordinate)) return false;
        left = i == 0 ? p.x : std::min(left, p.x);
        right = i == 0 ? p.x : std::max(right, p.x);
        top = i == 0 ? p.y : std::min(top, p.y);
        bottom = i == 0 ? p.y : std::max(bottom, p.y);
    }
    // The diamond rule moves an end less than a pixel along the line, which moves
    // it less than a pixel across too; the line is half a pixel wide either side
    // and its corners are rounded to 1/256: the pixel centres it covers lie
    // within two pixels of the points.
    box.left = std::max(static_cast<int>(std::floor(left)) - 2, 0);
    box.right = std::min(static_cast<int>(std::floor(right)) + 2, view.width - 1);
    box.top = std::max(static_cast<int>(std::floor(top)) - 2, 0);
    box.bottom = std::min(static_cast<int>(std::floor(bottom)) + 2, view.height - 1);
    return box.left <= box.right && box.top <= box.bottom;
}

bool boxIsDrawn(const PixelBox& box, int width, int height, const uint32_t* picture) {
    // The middle first: where it is still empty the rest need not be looked at.
    const int middleRow = (box.top + box.bottom) / 2;
    const int middleColumn = (box.left + box.right) / 2;
    if (picture[static_cast<size_t>(height - 1 - middleRow) * static_cast<size_t>(width) + middleColumn] == 0) {
        return false;
    }
    for (int row = box.top; row <= box.bottom; ++row) {
        const uint32_t* pixels = picture + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width);
        for (int column = box.left; column <= box.right; ++column) {
            if (pixels[column] == 0) return false;
        }
    }
    return true;
}
