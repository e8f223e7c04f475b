// The looks a picture may take beyond the viewer's own: plain settings, no GL.
#pragma once

#include <cstdint>

// What sets a cross's colour: its magnitude (the viewer's yellow-to-red ramp), its
// depth (viridis over a depth range) or its age within the shown span.
enum class ColourBy { magnitude, depth, age };

struct SceneLooks {
    ColourBy colourBy = ColourBy::magnitude;
    float shallowKm = 0.0f;  // depth colouring: the range the colour map spans
    float deepKm = 0.0f;
    bool biggestOnTop = false;  // quakes drawn smallest first, so mainshocks stay visible
    bool labelsOnTop = false;   // city names drawn last, white on a dark outline
    int32_t tailDays = 0;       // days a quake stays, fading, after it leaves the window
    bool cumulative = false;    // every quake since the first frame's stays, dimmed
};
