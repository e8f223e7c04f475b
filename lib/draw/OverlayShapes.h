// Shapes laid over a picture after it is drawn, beside the overlay's text: rectangles
// that must not meet, and polygons, lines and round dots blended into an RgbaPicture.
#pragma once

#include <vector>

#include "draw/OverlayText.h"

// An axis-aligned rectangle in pixels, from the picture's top left.
struct PixelRect {
    int left, top, width, height;
};

// Whether two rectangles share any pixel (rectangles that only touch do not); an empty
// rectangle (no width or height) meets nothing.
bool rectsMeet(const PixelRect& a, const PixelRect& b);

// A point in pixels from the picture's top left; a pixel's centre is at +0.5.
struct PixelPoint {
    double x, y;
};

// Fills the rings together by the even-odd rule (a ring inside another is a hole),
// each pixel whose centre lies inside blended with colour at opacity; what falls
// outside the picture is left out.
void fillRings(RgbaPicture picture, const std::vector<std::vector<PixelPoint>>& rings, OverlayColour colour,
               float opacity);

// A straight line from a to b, width pixels wide, as the filled rectangle around it.
void strokeLine(RgbaPicture picture, PixelPoint a, PixelPoint b, double width, OverlayColour colour, float opacity);

// A round dot: every pixel within radius of centre, its edge pixels in proportion to
// how far inside they lie, so the dot is round at any size.
void fillDot(RgbaPicture picture, PixelPoint centre, double radius, OverlayColour colour, float opacity);
