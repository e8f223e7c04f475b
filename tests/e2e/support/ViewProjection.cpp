// gluPerspective and gluLookAt worked by hand, for expected positions in screenshots.
#include "e2e/support/ViewProjection.h"

#include <cmath>

#include "draw/BitmapFonts.h"
#include "draw/Cameras.h"
#include "draw/SceneDrawing.h"

namespace {
struct Vector {
    double x, y, z;
};
Vector minus(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector cross(Vector a, Vector b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector gives 0/0 and so NaN in the result: the eye must not sit at the origin, nor the
// camera's up lie along the line of sight.
Vector normalised(Vector a) {
    const double length = std::sqrt(dot(a, a));
    return {a.x / length, a.y / length, a.z / length};
}
}  // namespace

PixelPosition projectToWindow(int view, double x, double y, double z) {
    const ViewLayout& layout = viewLayouts[view];
    const Camera& camera = layout.camera;
    const Vector eye{camera.eyeX, camera.eyeY, camera.eyeZ};
    const Vector forward = normalised(minus(Vector{0.0, 0.0, 0.0}, eye));
    const Vector side = normalised(cross(forward, Vector{camera.upX, camera.upY, camera.upZ}));
    // Side and forward are perpendicular unit vectors, so their cross product already has length
    // one.
    const Vector up = cross(side, forward);

    // Eye coordinates, then the perspective divide (w is minus the eye z).
    const Vector relative = minus(Vector{x, y, z}, eye);
    const double eyeX = dot(side, relative);
    const double eyeY = dot(up, relative);
    const double depth = dot(forward, relative);
    // Dividing by 360 halves the angle while turning it into radians: 60 degrees would give tan 30
    // and a focal of about 1.73.
    const double focal = 1.0 / std::tan(fieldOfViewDegrees * M_PI / 360.0);
    const double ndcX = focal / aspectRatio * eyeX / depth;
    const double ndcY = focal * eyeY / depth;
    // The y is turned over because rows count downwards: ndcY 1 gives row 0, ndcY -1 gives row
    // height.
    return PixelPosition{(ndcX + 1.0) / 2.0 * layout.width, (1.0 - ndcY) / 2.0 * layout.height};
}

PixelBox startLabelBox(double x, double y, const char* name) {
    const PixelPosition raster = projectToWindow(mainView, x + labelOffsetX, y, 0.0);
    const BitmapTextBox text = bitmapTextBox(labelFont(1.0f, true), name);
    const double left = raster.x + text.left;
    // The text box counts upwards from the raster position: row 100 with a text.bottom of -3 gives
    // 103.
    const double bottom = raster.y - text.bottom;
    return PixelBox{left, bottom - text.height, left + text.width, bottom};
}
