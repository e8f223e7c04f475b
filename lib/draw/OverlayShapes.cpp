// Scanline filling at pixel centres, and dots by their distance from the centre.
#include "draw/OverlayShapes.h"

#include <algorithm>
#include <cmath>

bool rectsMeet(const PixelRect& a, const PixelRect& b) {
    if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

namespace {

void blendPixel(RgbaPicture picture, int x, int y, OverlayColour colour, float opacity) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || !(opacity > 0.0f)) return;
    uint8_t* pixel = picture.pixels + (static_cast<size_t>(y) * picture.width + x) * 4;
    const int alpha = static_cast<int>(std::lround(std::min(opacity, 1.0f) * 255.0f));
    pixel[0] = static_cast<uint8_t>((colour.red * alpha + pixel[0] * (255 - alpha) + 127) / 255);
    pixel[1] = static_cast<uint8_t>((colour.green * alpha + pixel[1] * (255 - alpha) + 127) / 255);
    pixel[2] = static_cast<uint8_t>((colour.blue * alpha + pixel[2] * (255 - alpha) + 127) / 255);
}

}  // namespace

void fillRings(RgbaPicture picture, const std::vector<std::vector<PixelPoint>>& rings, OverlayColour colour,
               float opacity) {
    double top = 1e300, bottom = -1e300;
    for (const std::vector<PixelPoint>& ring : rings)
        for (const PixelPoint& p : ring) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
    const int lastRow = std::min(picture.height - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<double> crossings;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row + 0.5;
        crossings.clear();
        for (const std::vector<PixelPoint>& ring : rings) {
            const size_t n = ring.size();
            for (size_t i = 0; i < n; ++i) {
                const PixelPoint& a = ring[i];
                const PixelPoint& b = ring[(i + 1) % n];
                // Half-open in y, so a vertex on the row counts once.
                if ((a.y <= y) == (b.y <= y)) continue;
                crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
            const int to = std::min(picture.width - 1, static_cast<int>(std::ceil(crossings[i + 1] - 0.5)) - 1);
            for (int x = from; x <= to; ++x) blendPixel(picture, x, row, colour, opacity);
        }
    }
}

void strokeLine(RgbaPicture picture, PixelPoint a, PixelPoint b, double width, OverlayColour colour, float opacity) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) return;
    const double nx = -dy / length * width / 2.0, ny = dx / length * width / 2.0;
    fillRings(picture, {{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}},
              colour, opacity);
}

void fillDot(RgbaPicture picture, PixelPoint centre, double radius, OverlayColour colour, float opacity) {
    const int x0 = static_cast<int>(std::floor(centre.x - radius - 1));
    const int x1 = static_cast<int>(std::ceil(centre.x + radius + 1));
    const int y0 = static_cast<int>(std::floor(centre.y - radius - 1));
    const int y1 = static_cast<int>(std::ceil(centre.y + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double distance = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y);
            const double inside = std::clamp(radius + 0.5 - distance, 0.0, 1.0);
            if (inside > 0.0) blendPixel(picture, x, y, colour, opacity * static_cast<float>(inside));
        }
}
