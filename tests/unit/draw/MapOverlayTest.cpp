// The map's overlay laid over a picture without GL: the scale bar and the north arrow at
// the foot clear of what is taken, the bar a round length measured across the screen,
// the arrow turning with the map, and the graticule's labels meeting nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "draw/MapGeometry.h"
#include "draw/InsetMap.h"
#include "draw/MapOverlay.h"

namespace {

constexpr int side = 650;

struct Picture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(side) * side * 4, 0);
    RgbaPicture rgba() { return {side, side, pixels.data()}; }
    bool white(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
};

// The bundled California box about its centre, every look of the overlay on.
MapLooks californiaLooks() {
    MapLooks looks;
    looks.graticule = looks.scaleBar = looks.north = true;
    looks.bounds.empty = false;
    looks.bounds.minX = -6.5f;
    looks.bounds.maxX = 6.5f;
    looks.bounds.minY = -6.0f;
    looks.bounds.maxY = 6.0f;
    return looks;
}

MapOverlayFrame frameFor(const View& view, float orbit) {
    MapOverlayFrame frame;
    frame.view = {0, 0, side, side};
    frame.transform = mainViewMatrix(view, orbit, 1.0);
    frame.centreX = -118.5f;
    frame.centreY = 37.0f;
    frame.taken = {{0, side - 35, side, 35}};  // the status band
    return frame;
}

bool inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

TEST(MapOverlay, ItsPartsStandClearOfWhatIsTakenAndOfEachOther) {
    OverlayFont regular(overlayFontPath), bold(overlayBoldFontPath);
    ASSERT_TRUE(regular.opened() && bold.opened()) << regular.why();
    const MapOverlaySizes sizes = mapOverlaySizes(side);
    for (const bool cornerTaken : {false, true}) {
        SCOPED_TRACE(cornerTaken ? "the foot's left taken" : "the status band taken");
        Picture picture;
        MapOverlayFrame frame = frameFor(startUpView, 0.0f);
        if (cornerTaken) frame.taken.push_back({0, 450, 300, 200});
        MapLooks looks = californiaLooks();
        const std::vector<std::vector<Degrees>> world = insetRings(insetWorldLandText, insetSpacingDegrees);
        looks.inset = true;
        looks.insetWorld = &world;
        const MapOverlayPlaces places = drawMapOverlay(picture.rgba(), looks, frame, regular, bold);
        std::vector<PixelRect> parts = {places.scaleBar, places.north, places.inset};
        parts.insert(parts.end(), places.labels.begin(), places.labels.end());
        EXPECT_GE(places.labels.size(), 6u);
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(inside(parts[i], frame.view)) << i;
            for (const PixelRect& taken : frame.taken) EXPECT_FALSE(rectsMeet(parts[i], taken)) << i;
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(rectsMeet(parts[i], parts[j])) << i << " and " << j;
        }
        EXPECT_EQ(places.scaleBar.left, sizes.margin);
        EXPECT_EQ(places.north.left + places.north.width, side - sizes.margin);
        EXPECT_EQ(places.inset.left + places.inset.width, side - sizes.margin);
        EXPECT_LT(places.north.top + places.north.height, places.inset.top) << "the arrow above the inset";
        EXPECT_EQ(places.scaleBar.top + places.scaleBar.height, (cornerTaken ? 450 : side - 35) - sizes.margin)
            << "as low as what is taken lets it";
    }
}

TEST(MapOverlay, TheScaleBarIsARoundLengthAcrossTheScreen) {
    OverlayFont regular(overlayFontPath), bold(overlayBoldFontPath);
    MapLooks looks = californiaLooks();
    looks.graticule = looks.north = false;
    // Tipped, and turned a quarter so that north runs across the screen.
    View view = startUpView;
    view.rotationX = -30.0f;
    for (const float orbit : {0.0f, 90.0f}) {
        SCOPED_TRACE(orbit);
        Picture picture;
        const MapOverlayFrame frame = frameFor(view, orbit);
        const MapOverlayPlaces places = drawMapOverlay(picture.rgba(), looks, frame, regular, bold);
        const ScreenPoint o = projectedPoint(frame.transform, 0, 0, 0, side, side);
        const ScreenPoint e = projectedPoint(frame.transform, 1, 0, 0, side, side);
        const ScreenPoint n = projectedPoint(frame.transform, 0, 1, 0, side, side);
        const double pixelsPerKm = pixelsPerKmAcross(e.x - o.x, e.y - o.y, n.x - o.x, n.y - o.y, 37.0);
        const double km = scaleBarKm(pixelsPerKm, side / 4.0);
        // The bar's row: white from its left end for its length in pixels.
        const int row = places.scaleBar.top + places.scaleBar.height - 1;
        int length = 0;
        while (picture.white(places.scaleBar.left + 1 + length, row)) ++length;
        EXPECT_NEAR(length, km * pixelsPerKm, 1.0);
        EXPECT_GT(length, side / 10);
    }
    // One pixel across the screen: a tenth of a degree east, or north once the map turns.
    EXPECT_NEAR(pixelsPerKmAcross(10, 0, 0, 10, 0.0), 10 / 111.195, 1e-4);
    EXPECT_NEAR(pixelsPerKmAcross(10, 0, 0, 10, 60.0), 10 / (111.195 / 2), 1e-3);
    EXPECT_NEAR(pixelsPerKmAcross(0, 10, -10, 0, 60.0), 10 / 111.195, 1e-4);
    EXPECT_EQ(pixelsPerKmAcross(10, 0, 20, 0, 0.0), 0.0);
}

TEST(MapOverlay, TheNorthArrowTurnsWithTheMap) {
    OverlayFont regular(overlayFontPath), bold(overlayBoldFontPath);
    MapLooks looks;
    looks.north = true;
    // Unturned the tip points up; a quarter turn anticlockwise points it left.
    for (const auto& [orbit, up] : std::vector<std::pair<float, bool>>{{0.0f, true}, {90.0f, false}}) {
        SCOPED_TRACE(orbit);
        Picture picture;
        const MapOverlayPlaces places =
            drawMapOverlay(picture.rgba(), looks, frameFor(startUpView, orbit), regular, bold);
        const PixelRect& box = places.north;
        double sumX = 0, sumY = 0, count = 0;
        for (int y = box.top; y < box.top + box.height; ++y)
            for (int x = box.left; x < box.left + box.width; ++x)
                if (picture.white(x, y)) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
        ASSERT_GT(count, 20);
        const double centreX = box.left + box.width / 2.0, centreY = box.top + box.height / 2.0;
        // The arrow and its N lie on the side it points to.
        if (up) {
            EXPECT_LT(sumY / count, centreY - 2);
            EXPECT_NEAR(sumX / count, centreX, 2.0);
        } else {
            EXPECT_LT(sumX / count, centreX - 2);
            EXPECT_NEAR(sumY / count, centreY, 2.0);
        }
    }
}

}  // namespace

namespace {

TEST(InsetMap, TheWorldWithTheScenesBoxWrappingPastTheDateLine) {
    const std::vector<std::vector<Degrees>> world = insetRings(insetWorldLandText, insetSpacingDegrees);
    ASSERT_GT(world.size(), 50u) << "the built-in world's land";
    const PixelRect place = insetPlace({0, 0, side, side}, 16);
    EXPECT_EQ(place.width, 195);
    EXPECT_EQ(place.left + place.width, side - 16);
    EXPECT_EQ(place.top + place.height, side - 16);
    const auto isBox = [](const uint8_t* p) { return p[0] == 255 && p[1] == 80 && p[2] == 60; };
    struct Row {
        const char* name;
        float west, south, east, north;
        std::vector<std::pair<float, float>> onTheBox;  // longitude, latitude of points of its outline
    };
    const Row rows[] = {
        {"Japan", 128, 30, 146, 46, {{128, 38}, {146, 38}, {137, 46}}},
        // 170 to 190 east: its west side near the right edge, its east side near the left.
        {"Fiji and Tonga", 170, -25, 190, -10, {{170, -18}, {-170, -18}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Picture picture;
        drawInset(picture.rgba(), place, world, row.west, row.south, row.east, row.north);
        for (const auto& [longitude, latitude] : row.onTheBox) {
            const PixelPoint at = insetPoint(place, longitude, latitude);
            bool found = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    found = found || isBox(&picture.pixels[(static_cast<size_t>(at.y + dy) * side +
                                                            static_cast<size_t>(at.x + dx)) * 4]);
            EXPECT_TRUE(found) << longitude << "," << latitude;
        }
    }
    // Land where the world has it (the Sahara), sea where it has none (mid-Pacific).
    Picture picture;
    drawInset(picture.rgba(), place, world, 0, 0, 1, 1);
    const auto channel = [&](float longitude, float latitude) {
        const PixelPoint at = insetPoint(place, longitude, latitude);
        return picture.pixels[(static_cast<size_t>(at.y) * side + static_cast<size_t>(at.x)) * 4];
    };
    EXPECT_GT(channel(15, 22), 100);
    EXPECT_LT(channel(-150, 0), 40);
}

}  // namespace

namespace {

TEST(MapOverlay, CitiesKeepTheirNamesClearOfOverlaysAndOfEachOther) {
    OverlayFont regular(overlayFontPath), bold(overlayBoldFontPath);
    MapLooks looks;
    looks.readable = true;
    // A crowd about the scene's middle, one city under the legend, one whose name would run under it.
    std::vector<CityRecord> cities;
    const auto add = [&](float x, float y, const char* name) {
        CityRecord city{};
        city.position = {x, y, 0};
        std::snprintf(city.name, sizeof city.name, "%s", name);
        cities.push_back(city);
    };
    for (int i = 0; i < 12; ++i)
        add(0.2f * static_cast<float>(i % 4), 0.15f * static_cast<float>(i / 4), "Crowded Town");
    MapOverlayFrame frame = frameFor(startUpView, 0.0f);
    frame.statusLeft = "Magnitude >= 3";
    frame.statusRight = "1992/06/28 - 1992/07/28";
    const ScreenPoint legendCorner = projectedPoint(frame.transform, 5.0, 5.0, 0.0, side, side);
    const int legendLeft = static_cast<int>(legendCorner.x);
    frame.taken.push_back({legendLeft, 0, side - legendLeft, side - static_cast<int>(legendCorner.y)});
    add(5.5f, 5.5f, "Under");
    add(4.6f, 5.5f, "Beside");
    frame.cities = cities.data();
    frame.cityCount = static_cast<int>(cities.size());
    Picture picture;
    const MapOverlayPlaces places = drawMapOverlay(picture.rgba(), looks, frame, regular, bold);
    EXPECT_EQ(places.cityDots.size(), cities.size() - 1) << "no dot under the legend";
    ASSERT_GE(places.cityLabels.size(), 2u);
    EXPECT_LT(places.cityLabels.size(), cities.size() - 1) << "the crowd cannot keep every name";
    std::vector<PixelRect> all = places.cityLabels;
    all.insert(all.end(), places.cityDots.begin(), places.cityDots.end());
    for (size_t i = 0; i < places.cityLabels.size(); ++i) {
        for (const PixelRect& taken : frame.taken) EXPECT_FALSE(rectsMeet(places.cityLabels[i], taken));
        EXPECT_FALSE(rectsMeet(places.cityLabels[i], places.status));
        for (size_t j = 0; j < all.size(); ++j) {
            if (j == i) continue;
            EXPECT_FALSE(rectsMeet(places.cityLabels[i], all[j])) << i << " and " << j;
        }
    }
    // "Beside" keeps its name, moved to the left of its dot.
    const PixelRect& besideDot = places.cityDots.back();
    bool leftOfIt = false;
    for (const PixelRect& label : places.cityLabels)
        leftOfIt = leftOfIt ||
                   (label.left + label.width <= besideDot.left && label.top < besideDot.top + besideDot.height &&
                    besideDot.top < label.top + label.height);
    EXPECT_TRUE(leftOfIt);
    // The status line across the foot, its two texts at its two ends.
    EXPECT_EQ(places.status.top + places.status.height, side);
    EXPECT_EQ(places.status.width, side);
    int leftmost = side, rightmost = 0;
    for (int x = 0; x < side; ++x)
        for (int y = places.status.top; y < side; ++y) {
            const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * side + x) * 4];
            if (p[0] > 128 && p[1] < 64) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    EXPECT_LT(leftmost, side / 10);
    EXPECT_GT(rightmost, side - side / 10);
}

}  // namespace
