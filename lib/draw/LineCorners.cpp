// try_setup_line of Mesa 22.3's lp_setup_line.c, its two branches, x-major and
// y-major, as that release writes them: the diamond-exit rule at each end, the
// half-pixel shifts of an end whose pixel the rule drops or adds, the snap to
// 1/256 pixel (subpixel_snap) and the width laid across the minor axis. Built
// with floating-point contraction off.
#include "draw/LineCorners.h"

#include <cmath>
#include <utility>

namespace {

int roundToInt(float value) {
    return value >= 0.0f ? static_cast<int>(value + 0.5f) : static_cast<int>(value - 0.5f);
}

int snapped(float value) {
    return roundToInt(static_cast<float>(fixedOne) * value);
}

float fractionOf(float value) {
    return value - std::floor(value);
}

}  // namespace

void lineCorners(WindowPoint a, WindowPoint b, int lineWidth, int32_t x[4], int32_t y[4]) {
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
    // The width across the minor axis, in whole pixels as GL rounds an aliased
    // line's; half of it either side of the line's snapped ends.
    const int halfWidth = lineWidth * fixedOne / 2;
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
