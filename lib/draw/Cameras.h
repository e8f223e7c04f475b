// The four views as data: each window's title, size, screen position and camera.
#pragma once

// A gluLookAt camera aimed at the scene origin; double precision as gluLookAt takes it.
struct Camera {
    double eyeX, eyeY, eyeZ;
    double upX, upY, upZ;
};

// One window: its title, its initial size and position (pixels, from the
// screen's top left) and the camera its display routine sets.
struct ViewLayout {
    const char* title;
    int width;
    int height;
    int x;
    int y;
    Camera camera;
};

// Indices into viewLayouts, in the order the windows are created.
enum ViewIndex : int { mainView = 0, topDownView = 1, southView = 2, eastView = 3, viewCount = 4 };

// The perspective every window shares (gluPerspective's arguments).
constexpr double fieldOfViewDegrees = 60.0;
constexpr double aspectRatio = 1.0;
constexpr double nearPlane = 1.0;
constexpr double farPlane = 1000.0;

// The four windows, indexed by ViewIndex.
extern const ViewLayout viewLayouts[viewCount];
