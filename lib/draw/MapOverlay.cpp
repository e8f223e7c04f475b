// The map's overlay: every place worked out from the view's transformation, then text
// and shapes blended in, white on a dark outline like the movie's titles.
#include "draw/MapOverlay.h"

#include <algorithm>
#include <cmath>

#include "draw/MapGeometry.h"
#include "draw/MapLayers.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr OverlayColour white = {255, 255, 255};
constexpr OverlayColour labelGrey = {215, 215, 215};
constexpr OverlayColour dark = {0, 0, 0};
constexpr OverlayColour statusRed = {255, 0, 0};
constexpr OverlayColour cityGreen = {0, 204, 0};

int share(int height, double part) { return std::max(1, static_cast<int>(std::lround(height * part))); }

// A point of the view (GL's pixels, from the view's foot) in the picture.
PixelPoint inPicture(const PixelRect& view, double x, double y) {
    return {view.left + x, view.top + (view.height - y)};
}

bool meetsAny(const PixelRect& rect, const std::vector<PixelRect>& others) {
    for (const PixelRect& other : others)
        if (rectsMeet(rect, other)) return true;
    return false;
}

// The rectangle moved up, clear of every rectangle it meets, as far as it must; the
// corner it was put in otherwise stays.
PixelRect clearAbove(PixelRect rect, const std::vector<PixelRect>& taken, int margin) {
    for (bool moved = true; moved;) {
        moved = false;
        for (const PixelRect& other : taken)
            if (rectsMeet(rect, other)) {
                rect.top = other.top - margin - rect.height;
                moved = true;
            }
    }
    return rect;
}

void drawOutlinedText(RgbaPicture picture, const TextMask& text, int left, int top, int radius,
                      OverlayColour colour) {
    blendMask(picture, grownMask(text, radius), left - radius, top - radius, dark);
    blendMask(picture, text, left, top, colour);
}

void drawLabels(RgbaPicture picture, const MapLooks& looks, const MapOverlayFrame& frame, OverlayFont& font,
                const MapOverlaySizes& sizes, int radius, std::vector<PixelRect>& placed) {
    const PixelRect& view = frame.view;
    const Graticule graticule =
        pictureGraticule(looks, frame.centreX, frame.centreY, frame.transform, view.width, view.height);
    for (const GraticuleLine& line : graticule.lines) {
        const double at = line.degrees - (line.meridian ? frame.centreX : frame.centreY);
        const double from = line.from - (line.meridian ? frame.centreY : frame.centreX);
        const double to = line.to - (line.meridian ? frame.centreY : frame.centreX);
        const ScreenPoint a = line.meridian ? projectedPoint(frame.transform, at, from, 0.0, view.width, view.height)
                                            : projectedPoint(frame.transform, from, at, 0.0, view.width, view.height);
        const ScreenPoint b = line.meridian ? projectedPoint(frame.transform, at, to, 0.0, view.width, view.height)
                                            : projectedPoint(frame.transform, to, at, 0.0, view.width, view.height);
        if (!a.inFront || !b.inFront) continue;
        const TextMask text = font.render(graticuleLabel(line, graticule.step), sizes.label);
        // The south or west end first; where its label would meet something, the other.
        for (const auto& [start, end] : {std::pair{a, b}, std::pair{b, a}}) {
            double t = 0.0;
            if (!visibleStart(start.x, start.y, end.x, end.y, view.width, view.height, t)) break;
            const PixelPoint anchor =
                inPicture(view, start.x + t * (end.x - start.x), start.y + t * (end.y - start.y));
            PixelRect box{static_cast<int>(std::lround(anchor.x - text.width / 2.0)),
                          static_cast<int>(std::lround(anchor.y - text.height / 2.0)), text.width, text.height};
            const int edge = sizes.margin / 3;
            box.left = std::clamp(box.left, view.left + edge, view.left + view.width - edge - box.width);
            box.top = std::clamp(box.top, view.top + edge, view.top + view.height - edge - box.height);
            if (meetsAny(box, frame.taken) || meetsAny(box, placed)) continue;
            drawOutlinedText(picture, text, box.left, box.top, radius, labelGrey);
            placed.push_back(box);
            break;
        }
    }
}

PixelRect drawScaleBar(RgbaPicture picture, const MapOverlayFrame& frame, OverlayFont& font,
                       const MapOverlaySizes& sizes, int radius, const std::vector<PixelRect>& taken) {
    const PixelRect& view = frame.view;
    const ScreenPoint origin = projectedPoint(frame.transform, 0.0, 0.0, 0.0, view.width, view.height);
    const ScreenPoint east = projectedPoint(frame.transform, 1.0, 0.0, 0.0, view.width, view.height);
    const ScreenPoint north = projectedPoint(frame.transform, 0.0, 1.0, 0.0, view.width, view.height);
    if (!origin.inFront || !east.inFront || !north.inFront) return PixelRect{0, 0, 0, 0};
    const double pixelsPerKm =
        pixelsPerKmAcross(east.x - origin.x, east.y - origin.y, north.x - origin.x, north.y - origin.y, frame.centreY);
    const double km = scaleBarKm(pixelsPerKm, view.width / 4.0);
    if (!(km > 0.0)) return PixelRect{0, 0, 0, 0};
    const int length = static_cast<int>(std::lround(km * pixelsPerKm));
    const TextMask text = font.render(scaleBarText(km), sizes.label);
    const int tick = sizes.bar * 3;
    PixelRect place{view.left + sizes.margin, 0, std::max(length, text.width) + 2, text.height + tick};
    place.top = view.top + view.height - sizes.margin - place.height;
    place = clearAbove(place, taken, sizes.margin);
    const int barLeft = place.left + 1, barBottom = place.top + place.height;
    const OverlayColour colours[2] = {dark, white};
    for (int pass = 0; pass < 2; ++pass) {
        const int grow = pass == 0 ? radius : 0;
        fillRect(picture, barLeft - grow, barBottom - sizes.bar - grow, length + 2 * grow, sizes.bar + 2 * grow,
                 colours[pass], 1.0f);
        for (int end : {barLeft, barLeft + length - std::max(1, sizes.bar / 2)})
            fillRect(picture, end - grow, barBottom - tick - grow, std::max(1, sizes.bar / 2) + 2 * grow,
                     tick + 2 * grow, colours[pass], 1.0f);
    }
    drawOutlinedText(picture, text, barLeft + (length - text.width) / 2, place.top, radius, white);
    return place;
}

PixelRect drawNorthArrow(RgbaPicture picture, const MapOverlayFrame& frame, OverlayFont& bold,
                         const MapOverlaySizes& sizes, int radius, const std::vector<PixelRect>& taken) {
    const PixelRect& view = frame.view;
    const ScreenPoint origin = projectedPoint(frame.transform, 0.0, 0.0, 0.0, view.width, view.height);
    const ScreenPoint north = projectedPoint(frame.transform, 0.0, 0.1, 0.0, view.width, view.height);
    if (!origin.inFront || !north.inFront) return PixelRect{0, 0, 0, 0};
    const double turn = northDegrees(origin.x, origin.y, north.x, north.y) * pi / 180.0;
    const TextMask letter = bold.render("N", sizes.label);
    // Room for the arrow and its letter at any turn.
    const int side = sizes.arrow + 2 * letter.height;
    PixelRect place{view.left + view.width - sizes.margin - side, 0, side, side};
    place.top = view.top + view.height - sizes.margin - side;
    place = clearAbove(place, taken, sizes.margin);
    const double cx = place.left + side / 2.0, cy = place.top + side / 2.0;
    const double h = sizes.arrow, w = sizes.arrow * 0.55;
    // Up the screen is north unturned; the turn is anticlockwise, the picture's rows run down.
    const auto turned = [&](double x, double y) {
        return PixelPoint{cx + x * std::cos(turn) - y * std::sin(turn), cy - (x * std::sin(turn) + y * std::cos(turn))};
    };
    const std::vector<PixelPoint> arrow = {turned(0, h / 2), turned(w / 2, -h / 2), turned(0, -h / 5),
                                           turned(-w / 2, -h / 2)};
    for (size_t i = 0; i < arrow.size(); ++i)
        strokeLine(picture, arrow[i], arrow[(i + 1) % arrow.size()], 2.0 * radius + 1.0, dark, 1.0f);
    fillRings(picture, {arrow}, white, 1.0f);
    const PixelPoint at = turned(0, h / 2 + letter.height * 0.6);
    drawOutlinedText(picture, letter, static_cast<int>(std::lround(at.x - letter.width / 2.0)),
                     static_cast<int>(std::lround(at.y - letter.height / 2.0)), radius, white);
    return place;
}

// The status line as the viewer's band shows it, black across the view's foot with its two
// texts in red, in the scalable font: the minimum at the left, the dates at the right.
PixelRect drawStatusBand(RgbaPicture picture, const MapOverlayFrame& frame, OverlayFont& font,
                         const MapOverlaySizes& sizes) {
    const PixelRect& view = frame.view;
    const TextMask left = font.render(frame.statusLeft, sizes.status);
    const TextMask right = font.render(frame.statusRight, sizes.status);
    const int height = std::max(left.height, right.height) + sizes.status / 3;
    const PixelRect band{view.left, view.top + view.height - height, view.width, height};
    fillRect(picture, band.left, band.top, band.width, band.height, dark, 1.0f);
    const int inset = static_cast<int>(std::lround(view.width * 0.028));
    const int top = band.top + (height - left.height) / 2;
    blendMask(picture, left, view.left + inset, top, statusRed);
    blendMask(picture, right, view.left + view.width - inset - right.width, top, statusRed);
    return band;
}

// The cities in the view: a round dot each (not where an overlay lies), then the names in
// the cities' order, each right of its dot or else left of it, where it meets nothing
// drawn or taken; a name that fits neither side is left out.
void drawCities(RgbaPicture picture, const MapOverlayFrame& frame, OverlayFont& font, const MapOverlaySizes& sizes,
                int radius, const std::vector<PixelRect>& taken, MapOverlayPlaces& places) {
    const PixelRect& view = frame.view;
    struct Shown {
        int city;
        PixelPoint at;
    };
    std::vector<Shown> shown;
    for (int i = 0; i < frame.cityCount; ++i) {
        const MapPoint& p = frame.cities[i].position;
        const ScreenPoint s = projectedPoint(frame.transform, p.x, p.y, 0.0, view.width, view.height);
        if (!s.inFront) continue;
        const PixelPoint at = inPicture(view, s.x, s.y);
        const int reach = static_cast<int>(std::ceil(sizes.dot)) + radius;
        const PixelRect dot{static_cast<int>(std::floor(at.x)) - reach, static_cast<int>(std::floor(at.y)) - reach,
                            2 * reach + 1, 2 * reach + 1};
        if (dot.left < view.left || dot.top < view.top || dot.left + dot.width > view.left + view.width ||
            dot.top + dot.height > view.top + view.height || meetsAny(dot, taken))
            continue;
        fillDot(picture, at, sizes.dot + radius, dark, 1.0f);
        fillDot(picture, at, sizes.dot, cityGreen, 1.0f);
        places.cityDots.push_back(dot);
        shown.push_back({i, at});
    }
    std::vector<PixelRect> placed = taken;
    placed.insert(placed.end(), places.cityDots.begin(), places.cityDots.end());
    const int gap = static_cast<int>(std::ceil(sizes.dot)) + radius + 2;
    for (const Shown& city : shown) {
        const TextMask name = font.render(frame.cities[city.city].name, sizes.label);
        const int top = static_cast<int>(std::lround(city.at.y - name.height / 2.0));
        const int x = static_cast<int>(std::lround(city.at.x));
        for (const int left : {x + gap, x - gap - name.width}) {
            const PixelRect box{left, top, name.width, name.height};
            const bool inView = box.left >= view.left && box.top >= view.top &&
                                box.left + box.width <= view.left + view.width &&
                                box.top + box.height <= view.top + view.height;
            if (!inView || meetsAny(box, placed)) continue;
            drawOutlinedText(picture, name, box.left, box.top, radius, white);
            places.cityLabels.push_back(box);
            placed.push_back(box);
            break;
        }
    }
}

}  // namespace

MapOverlaySizes mapOverlaySizes(int viewHeight) {
    return {share(viewHeight, 0.022),
            share(viewHeight, 0.025),
            std::max(2, share(viewHeight, 0.0037)),
            share(viewHeight, 0.05),
            share(viewHeight, 0.028),
            std::max(2.0, viewHeight * 0.0046)};
}

double pixelsPerKmAcross(double eastX, double eastY, double northX, double northY, double latitude) {
    const double determinant = eastX * northY - northX * eastY;
    if (determinant == 0.0) return 0.0;
    // The ground step, in degrees east and north, that one pixel to the right is.
    const double east = northY / determinant, north = -eastY / determinant;
    const double km = std::hypot(east * kmPerDegreeOfLongitude(latitude), north * kmPerDegreeOfLongitude(0.0));
    return km > 0.0 ? 1.0 / km : 0.0;
}

MapOverlayPlaces drawMapOverlay(RgbaPicture picture, const MapLooks& looks, const MapOverlayFrame& frame,
                                OverlayFont& regular, OverlayFont& bold) {
    MapOverlayPlaces places;
    const MapOverlaySizes sizes = mapOverlaySizes(frame.view.height);
    const int radius = std::max(1, static_cast<int>(std::lround(frame.view.height / 540.0)));
    std::vector<PixelRect> taken = frame.taken;
    const PixelRect& view = frame.view;
    if (frame.statusRows > 0)
        taken.push_back({view.left, view.top + view.height - frame.statusRows, view.width, frame.statusRows});
    if (looks.readable && looks.statusLine && !(frame.statusLeft.empty() && frame.statusRight.empty())) {
        places.status = drawStatusBand(picture, frame, regular, sizes);
        taken.push_back(places.status);
    }
    if (looks.inset && looks.insetWorld != nullptr && !looks.bounds.empty) {
        places.inset = clearAbove(insetPlace(frame.view, sizes.margin), taken, sizes.margin);
        const SceneBounds& b = looks.bounds;
        drawInset(picture, places.inset, *looks.insetWorld, b.minX + frame.centreX, b.minY + frame.centreY,
                  b.maxX + frame.centreX, b.maxY + frame.centreY);
        taken.push_back(places.inset);
    }
    if (looks.scaleBar) {
        places.scaleBar = drawScaleBar(picture, frame, regular, sizes, radius, taken);
        taken.push_back(places.scaleBar);
    }
    if (looks.north) {
        places.north = drawNorthArrow(picture, frame, bold, sizes, radius, taken);
        taken.push_back(places.north);
    }
    if (looks.readable && frame.cities != nullptr) {
        drawCities(picture, frame, regular, sizes, radius, taken, places);
        taken.insert(taken.end(), places.cityDots.begin(), places.cityDots.end());
        taken.insert(taken.end(), places.cityLabels.begin(), places.cityLabels.end());
    }
    if (looks.graticule) {
        MapOverlayFrame labelled = frame;
        labelled.taken = taken;
        drawLabels(picture, looks, labelled, regular, sizes, radius, places.labels);
    }
    return places;
}
