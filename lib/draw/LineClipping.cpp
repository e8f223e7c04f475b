// The vertex steps of the project's line rules and the Mesa 22.3 routines they
// mirror (built with floating-point contraction off: a fused multiply-add only
// where written):
//   clipPointOf            the fixed-function vertex program's position
//                          (ffvertex_prog.c, emit_transpose_matrix_transform_vec4:
//                          a MUL and three MADs, unfused), run by draw_llvm.c
//   outsideMask            draw_llvm.c, generate_clipmask
//   windowPointOf          draw_llvm.c, generate_viewport (1/w by division, then
//                          lp_build_fmuladd)
//   insideDistance, the    draw_pipe_clip.c, do_clip_line (dot4 with each plane,
//   cuts in clippedLineEnds  t = d0 / (d0 - d1), dropped when t0 + t1 >= 1)
//   along,                 draw_pipe_clip.c, interp and interp_attr; the window
//   clippedWindowPointOf   position of a new vertex computed there in C
#include "draw/LineClipping.h"

#include <algorithm>
#include <cmath>

namespace {

// The same transform of a vertex the clipper made, in plain C: rounded twice.
WindowPoint clippedWindowPointOf(const RasterView& view, const ClipPoint& p, float& inverseW) {
    inverseW = 1.0f / p.w;
    const float x = p.x * inverseW * view.scale[0];
    const float y = p.y * inverseW * view.scale[1];
    return WindowPoint{x + view.translate[0], y + view.translate[1]};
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

}  // namespace

RasterView rasterViewOf(const float projection[16], const int viewport[4], int width, int height,
                        SideClipping sides, int lineWidth) {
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
    view.lineWidth = lineWidth;
    return view;
}

ClipPoint clipPointOf(const float m[16], float x, float y, float z) {
    return ClipPoint{((m[0] * x + m[4] * y) + m[8] * z) + m[12], ((m[1] * x + m[5] * y) + m[9] * z) + m[13],
                     ((m[2] * x + m[6] * y) + m[10] * z) + m[14], ((m[3] * x + m[7] * y) + m[11] * z) + m[15]};
}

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

FMA_CLONES WindowPoint windowPointOf(const RasterView& view, const ClipPoint& p, float& inverseW) {
    inverseW = 1.0f / p.w;
    return WindowPoint{std::fma(p.x * inverseW, view.scale[0], view.translate[0]),
                       std::fma(p.y * inverseW, view.scale[1], view.translate[1])};
}

bool clippedLineEnds(const RasterView& view, const ClipPoint& a, const ClipPoint& b, unsigned outsideA,
                     unsigned outsideB, WindowPoint& p, WindowPoint& q, float& inverseWA, float& inverseWB) {
    if ((outsideA & outsideB) != 0) return false;
    p = windowPointOf(view, a, inverseWA);
    q = windowPointOf(view, b, inverseWB);
    if ((outsideA | outsideB) == 0) return true;
    float cutA = 0.0f, cutB = 0.0f;
    for (int plane = 0; plane < 6; ++plane) {
        if (((outsideA | outsideB) & (1u << plane)) == 0) continue;
        const float da = insideDistance(a, plane);
        const float db = insideDistance(b, plane);
        if (!std::isfinite(da) || !std::isfinite(db)) return false;
        if (db < 0.0f) cutB = std::max(cutB, db / (db - da));
        if (da < 0.0f) cutA = std::max(cutA, da / (da - db));
        if (cutA + cutB >= 1.0f) return false;
    }
    if (outsideA != 0) p = clippedWindowPointOf(view, along(a, b, cutA), inverseWA);
    if (outsideB != 0) q = clippedWindowPointOf(view, along(b, a, cutB), inverseWB);
    return true;
}
