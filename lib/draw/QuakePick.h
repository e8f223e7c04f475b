// The quake under the pointer: of the crosses a picture draws, the one whose centre
// lies nearest a window pixel, within a radius, the one drawn on top winning a tie.
#pragma once

#include "draw/ViewGeometry.h"
#include "scene/SceneRecords.h"

// Pixels from the pointer within which a cross's centre is picked.
constexpr double pickRadiusPixels = 8.0;
// Pixels a press may move before its release and still be a click.
constexpr int clickSlackPixels = 3;

// What a picture draws, in the order it draws it, and where the pointer is.
struct PickQuestion {
    const QuakeRecord* quakes = nullptr;
    int quakeCount = 0;
    int pastFirst = 0;   // the past drawn before the window, from here (firstIndex: none)
    int firstIndex = 0;  // the time window's records [firstIndex, endIndex)
    int endIndex = 0;
    bool biggestOnTop = false;  // each group drawn smallest first
    float minMagnitude = 0.0f;
    float depthScale = 0.0f;  // a cross's height: quakeHeight(depth, depthScale, depthDivisor)
    float depthDivisor = 0.0f;
    Matrix4 matrix{};  // scene to clip coordinates
    int width = 0;  // the viewport, pixels
    int height = 0;
    double pointerX = 0.0;  // GL pixels: from the left, up from the foot
    double pointerY = 0.0;
    double radius = pickRadiusPixels;
    double hiddenBelow = -1e300;  // rows below this are covered by what the picture draws last
};

// The record whose cross centre lies nearest the pointer and within the radius,
// visible (in front of the camera, above hiddenBelow); of equally near ones the one
// drawn last. -1 for none. Spread over threads workers (1 or more).
int pickQuake(const PickQuestion& question, int threads);

// The pointer's pixel centre in GL's pixels, from GLUT's window position (x from
// the left, y down from the top) in a window height pixels high.
double pointerPixelX(int x);
double pointerPixelY(int y, int height);

// Whether a press at (pressX, pressY) released at (x, y) is a click, not a drag.
bool isClick(int pressX, int pressY, int x, int y);
