// The locator inset: a small map of the whole world with the box the scene covers on it,
// laid over a corner of the picture. The world's land is built into the library (from
// data/world/world-land.txt), so the inset needs no file.
#pragma once

#include <vector>

#include "draw/OverlayShapes.h"

// The world's land in the landscape file's form (header, "latitude,longitude" lines, an
// empty line closing each ring), as tremvis-import region writes the whole world's land.txt.
extern const char* const insetWorldLandText;

// A point of the inset's world in degrees.
struct Degrees {
    float longitude, latitude;
};

// The spacing the inset's world is thinned to: a fraction of a pixel at any inset's size.
constexpr float insetSpacingDegrees = 1.0f;

// The rings of text (as insetWorldLandText), each thinned to points at least spacing degrees
// apart; rings left with fewer than three points are dropped.
std::vector<std::vector<Degrees>> insetRings(const char* text, float spacing);

// The inset's rectangle in a view: about three tenths of the view's shorter side wide and
// half as tall (the world from -180 to 180 and -90 to 90), at the view's bottom right.
PixelRect insetPlace(const PixelRect& view, int margin);

// Where a point of degrees falls in an inset at place, its longitude taken into -180..180.
PixelPoint insetPoint(const PixelRect& place, float longitude, float latitude);

// Draws the inset at place: a dark sea, the rings' land, a frame, and the box west..east,
// south..north (degrees; longitudes past 180 wrap round) outlined in a bright colour.
void drawInset(RgbaPicture picture, const PixelRect& place, const std::vector<std::vector<Degrees>>& rings,
               float west, float south, float east, float north);
