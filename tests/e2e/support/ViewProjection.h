// Where a scene point lands in a window's picture: the cameras of the window
// table worked through in double precision, the way GLU builds them.
#pragma once

struct PixelPosition {
    double x;  // columns from the left edge
    double y;  // rows from the top edge, as in a Screenshot
};

// The picture position of scene point (x, y, z) in view (a ViewIndex) through
// its camera alone: no turn, pan or zoom (apply those to the point first).
PixelPosition projectToWindow(int view, double x, double y, double z);

// A rectangle of picture pixels: columns [left, right), rows [top, bottom) from the top.
struct PixelBox {
    double left, top, right, bottom;
    bool overlaps(const PixelBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Where the main window draws the label of a city at scene point (x, y) at start-up
// (no turn, pan or zoom): from the raster position right of its square, as wide as the
// label font's glyphs and as high as the font.
PixelBox startLabelBox(double x, double y, const char* name);
