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
