// The inset: the world's rings filled by the even-odd rule at the inset's scale, then
// the box, split where it runs past the date line.
#include "draw/InsetMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr OverlayColour insetSea = {18, 30, 48};
constexpr OverlayColour insetLand = {150, 150, 140};
constexpr OverlayColour insetFrame = {200, 200, 200};
constexpr OverlayColour insetBox = {255, 80, 60};

}  // namespace

std::vector<std::vector<Degrees>> insetRings(const char* text, float spacing) {
    std::vector<std::vector<Degrees>> rings(1);
    const char* line = std::strchr(text, '\n');  // the header
    while (line != nullptr && *line != '\0') {
        ++line;
        const char* end = std::strchr(line, '\n');
        const std::string row(line, end == nullptr ? std::strlen(line) : static_cast<size_t>(end - line));
        line = end;
        const size_t comma = row.find(',');
        if (comma == std::string::npos) {
            if (!rings.back().empty()) rings.emplace_back();
            continue;
        }
        const Degrees point{std::strtof(row.c_str() + comma + 1, nullptr), std::strtof(row.c_str(), nullptr)};
        std::vector<Degrees>& ring = rings.back();
        const bool apart = ring.empty() || std::hypot(point.longitude - ring.back().longitude,
                                                      point.latitude - ring.back().latitude) >= spacing;
        if (apart) ring.push_back(point);
    }
    const auto tooFew = [](const std::vector<Degrees>& ring) { return ring.size() < 3; };
    rings.erase(std::remove_if(rings.begin(), rings.end(), tooFew), rings.end());
    return rings;
}

PixelRect insetPlace(const PixelRect& view, int margin) {
    const int width = std::max(40, static_cast<int>(std::lround(std::min(view.width, view.height) * 0.3)));
    const int height = width / 2;
    return {view.left + view.width - margin - width, view.top + view.height - margin - height, width, height};
}

PixelPoint insetPoint(const PixelRect& place, float longitude, float latitude) {
    const double lon = std::remainder(static_cast<double>(longitude), 360.0);
    return {place.left + (lon + 180.0) / 360.0 * place.width, place.top + (90.0 - latitude) / 180.0 * place.height};
}

void drawInset(RgbaPicture picture, const PixelRect& place, const std::vector<std::vector<Degrees>>& rings,
               float west, float south, float east, float north) {
    fillRect(picture, place.left, place.top, place.width, place.height, insetSea, 1.0f);
    std::vector<std::vector<PixelPoint>> land;
    land.reserve(rings.size());
    for (const std::vector<Degrees>& ring : rings) {
        land.emplace_back();
        for (const Degrees& d : ring)
            land.back().push_back({place.left + (d.longitude + 180.0) / 360.0 * place.width,
                                   place.top + (90.0 - d.latitude) / 180.0 * place.height});
    }
    fillRings(picture, land, insetLand, 1.0f);
    const double x0 = place.left, y0 = place.top, x1 = place.left + place.width, y1 = place.top + place.height;
    for (const auto& [a, b] : {std::pair<PixelPoint, PixelPoint>{{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, y1}},
                               {{x1, y1}, {x0, y1}}, {{x0, y1}, {x0, y0}}})
        strokeLine(picture, a, b, 1.0, insetFrame, 1.0f);
    // The box, in one piece or, past the date line, two: each side drawn in each piece.
    const double span = std::min(360.0, static_cast<double>(east - west));
    const double start = std::remainder(static_cast<double>(west), 360.0);
    const double line = std::max(1.5, place.height / 45.0);
    for (double shift : {0.0, -360.0}) {
        const double from = start + shift, to = start + span + shift;
        if (to <= -180.0 || from >= 180.0) continue;
        const auto at = [&](double lon, double lat) {
            return PixelPoint{place.left + (lon + 180.0) / 360.0 * place.width,
                              place.top + (90.0 - lat) / 180.0 * place.height};
        };
        const double left = std::max(from, -180.0), right = std::min(to, 180.0);
        strokeLine(picture, at(left, north), at(right, north), line, insetBox, 1.0f);
        strokeLine(picture, at(left, south), at(right, south), line, insetBox, 1.0f);
        if (from >= -180.0) strokeLine(picture, at(from, south), at(from, north), line, insetBox, 1.0f);
        if (to <= 180.0) strokeLine(picture, at(to, south), at(to, north), line, insetBox, 1.0f);
    }
}
