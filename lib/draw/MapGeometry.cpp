// The map's geometry: walks along lines, round numbers, and clipping to the frame.
#include "draw/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double earthRadiusKm = 6371.0;
constexpr float maxTeethPerSegment = 100000.0f;

}  // namespace

std::vector<float> subductionTeeth(const MapPoint* points, int count, UpperPlate upper, float size, float spacing) {
    std::vector<float> teeth;
    if (upper == UpperPlate::none || count < 2 || !(size > 0.0f) || !(spacing > 0.0f)) return teeth;
    const float side = upper == UpperPlate::left ? 1.0f : -1.0f;
    float next = spacing / 2.0f;  // distance along the line to the next tooth's middle
    float walked = 0.0f;
    for (int i = 0; i + 1 < count; ++i) {
        const float dx = points[i + 1].x - points[i].x, dy = points[i + 1].y - points[i].y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0.0f)) continue;
        // A line no view could show (a coordinate of 1e30 in a hostile file) gets no teeth
        // rather than billions of them.
        if (!(length / spacing < maxTeethPerSegment)) {
            walked += length;
            next = walked + spacing / 2.0f;
            continue;
        }
        const float ux = dx / length, uy = dy / length;
        // The left of the direction of travel, seen from above with north up.
        const float nx = -uy * side, ny = ux * side;
        while (next <= walked + length) {
            const float t = next - walked;
            const float cx = points[i].x + ux * t, cy = points[i].y + uy * t;
            const float half = size / 2.0f, tip = size * 0.8f;
            teeth.insert(teeth.end(), {cx - ux * half, cy - uy * half, cx + ux * half, cy + uy * half, cx + nx * tip,
                                       cy + ny * tip});
            next += spacing;
        }
        walked += length;
    }
    return teeth;
}

double graticuleStep(double spanDegrees) {
    for (double step : graticuleSteps)
        if (spanDegrees / step <= graticuleMostLines) return step;
    return graticuleSteps[std::size(graticuleSteps) - 1];
}

std::vector<GraticuleLine> graticuleLines(double west, double south, double east, double north, double step) {
    std::vector<GraticuleLine> lines;
    if (!(step > 0.0) || !(east >= west) || !(north >= south)) return lines;
    const double firstX = std::floor(west / step) * step, lastX = std::ceil(east / step) * step;
    const double firstY = std::max(-90.0, std::floor(south / step) * step);
    const double lastY = std::min(90.0, std::ceil(north / step) * step);
    for (long k = std::lround(firstX / step); k <= std::lround(lastX / step); ++k)
        lines.push_back({true, static_cast<double>(k) * step, firstY, lastY});
    for (long k = std::lround(firstY / step); k <= std::lround(lastY / step); ++k) {
        const double latitude = static_cast<double>(k) * step;
        if (std::fabs(latitude) < 90.0) lines.push_back({false, latitude, firstX, lastX});
    }
    return lines;
}

std::string graticuleLabel(const GraticuleLine& line, double step) {
    double degrees = line.degrees;
    if (line.meridian) degrees = std::remainder(degrees, 360.0);
    const int decimals = step >= 1.0 ? 0 : 1;
    const double magnitude = std::fabs(degrees);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f\xC2\xB0", decimals, magnitude);
    const bool zero = magnitude < step / 2.0;
    const bool antimeridian = line.meridian && std::fabs(magnitude - 180.0) < step / 2.0;
    std::string label = text;
    if (zero || antimeridian) return label;
    if (line.meridian) return label + (degrees < 0.0 ? "W" : "E");
    return label + (degrees < 0.0 ? "S" : "N");
}

bool visibleStart(double ax, double ay, double bx, double by, double width, double height, double& t) {
    double from = 0.0, to = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax, width - ax, ay, height - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0) from = std::max(from, r);
        else to = std::min(to, r);
    }
    if (from > to) return false;
    t = from;
    return true;
}

double scaleBarKm(double pixelsPerKm, double mostPixels) {
    if (!(pixelsPerKm > 0.0) || !(mostPixels > 0.0)) return 0.0;
    const double mostKm = mostPixels / pixelsPerKm;
    const double power = std::pow(10.0, std::floor(std::log10(mostKm)));
    for (double factor : {5.0, 2.0, 1.0})
        if (factor * power <= mostKm * (1.0 + 1e-12)) return factor * power;
    return power;
}

std::string scaleBarText(double km) {
    char text[32];
    if (km >= 1.0) std::snprintf(text, sizeof text, "%.0f km", km);
    else std::snprintf(text, sizeof text, "%g km", km);
    return text;
}

double kmPerDegreeOfLongitude(double latitude) {
    return earthRadiusKm * pi / 180.0 * std::cos(latitude * pi / 180.0);
}

double northDegrees(double fromX, double fromY, double northX, double northY) {
    const double dx = northX - fromX, dy = northY - fromY;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    return std::atan2(-dx, dy) * 180.0 / pi;
}

float mapLineWidth(int frameHeight) {
    if (frameHeight < 1080) return 1.0f;
    return static_cast<float>(frameHeight / 540);
}
