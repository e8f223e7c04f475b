// The project's line rules, taken from Mesa 22.3's llvmpipe (the Debian 12
// package) and kept as they are whatever renderer runs: every float operation
// here is the one that Mesa release performs, in its order, a fused multiply-add
// only where its generated code fuses, two roundings where it rounds twice. The
// files are built with floating-point contraction off so the compiler fuses
// nothing on its own. The vertex steps and the clipping are in LineClipping,
// the diamond-exit rule and the corners in LineCorners; here, with the Mesa 22.3
// routine each mirrors:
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

#include "draw/LineCorners.h"

namespace {

// How far (relatively) the perspective interpolation of a constant colour may
// stray from it: some ulps of float, well inside this.
constexpr float channelTolerance = 1.0e-5f;

// A vertex colour channel as GL clamps it: to [0, 1], NaN to 0.
float clampedChannel(float value) {
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// The least and the greatest of a line's four corner coordinates, in pairs:
// GCC 14 makes std::min and std::max of an initializer list a loop through a
// copy on the stack, which made the cross pass up to a tenth slower there.
int32_t leastOfFour(const int32_t* v) {
    return std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
}

int32_t greatestOfFour(const int32_t* v) {
    return std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
}

}  // namespace

// The byte llvmpipe stores for a fragment colour channel of this value: scaled
// and rounded to even, as the conversion instruction does; NaN and negatives give 0.
static uint8_t unormByteOf(float value) {
    const float scaled = std::fmin(value, 1.0f) * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    return static_cast<uint8_t>(std::nearbyint(scaled));
}

FMA_CLONES bool setUpLine(const RasterView& view, const ClipPoint& a, const ClipPoint& b, const Colour& colour,
                          LineSetup& line, ColourPlanes& planes, bool& ok) {
    WindowPoint p, q;
    float inverseWA = 0.0f, inverseWB = 0.0f;
    if (!clippedLineEnds(view, a, b, outsideMask(a, view.sides), outsideMask(b, view.sides), p, q, inverseWA,
                         inverseWB))
        return false;
    if (!(std::fabs(p.x) < farthestCoordinate && std::fabs(p.y) < farthestCoordinate &&
          std::fabs(q.x) < farthestCoordinate && std::fabs(q.y) < farthestCoordinate)) {
        ok = false;
        return false;
    }
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    if (dx * dx + dy * dy == 0) return false;
    // try_setup_line from here on.

    int32_t* x = line.x;
    int32_t* y = line.y;
    lineCorners(p, q, view.lineWidth, x, y);
    const int left = std::max((leastOfFour(x) + (fixedOne - 1)) >> fixedOrder, 0);
    const int right = std::min(((greatestOfFour(x) + (fixedOne - 1)) >> fixedOrder) - 1, view.width - 1);
    const int top = std::max((leastOfFour(y) + fixedOne) >> fixedOrder, 0);
    const int bottom = std::min(((greatestOfFour(y) + fixedOne) >> fixedOrder) - 1, view.height - 1);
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
    // it less than a pixel across too; the line is half its width either side and
    // its corners are rounded to 1/256: the pixel centres it covers lie within
    // two pixels of the points, and half of any width beyond one more.
    const int margin = 2 + view.lineWidth / 2;
    box.left = std::max(static_cast<int>(std::floor(left)) - margin, 0);
    box.right = std::min(static_cast<int>(std::floor(right)) + margin, view.width - 1);
    box.top = std::max(static_cast<int>(std::floor(top)) - margin, 0);
    box.bottom = std::min(static_cast<int>(std::floor(bottom)) + margin, view.height - 1);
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
