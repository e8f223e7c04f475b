// The view a picture is drawn with: the main view's turn, pan and zoom, the depth
// exaggeration and the magnitude filter. The viewer's controls change it, the movie
// sets it from its options, and the kept pictures compare it.
#pragma once

// The start-up view, which Home restores: no turn, no pan, this zoom and depth exaggeration.
constexpr float startZoom = 1.0f;
constexpr float startDepthScale = 8.0f;

struct View {
    float rotationX = 0.0f;  // degrees about the main view's x axis, as a vertical drag turns it
    float rotationY = 0.0f;  // degrees about the main view's y axis, as a sideways drag turns it
    float panX = 0.0f;       // scene units
    float panY = 0.0f;
    float panZ = 0.0f;
    float zoom = 0.0f;
    float depthScale = 0.0f;
    float minMagnitude = 0.0f;  // quakes of smaller magnitude are not drawn
    // The crosses' size over their start-up size (magnitude * 0.026 scene units): a fit sets
    // it so that a zoomed-out world's crosses keep the start-up view's size on screen.
    float crossSize = 1.0f;
};

// The view of start-up: startZoom, startDepthScale, everything else 0.
constexpr View startUpView = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, startZoom, startDepthScale, 0.0f};
