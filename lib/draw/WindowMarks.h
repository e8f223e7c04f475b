// Marks laid over a window's picture in its own pixels, whatever camera drew it: the
// ring round a picked quake's cross and a panel of text lines in a corner.
#pragma once

#include <string>
#include <vector>

#include "draw/Crosses.h"

constexpr Colour pickRingColour = {1.0f, 0.2f, 1.0f};
constexpr double pickRingRadiusPixels = 10.0;

// A ring about the point (x, y) of the current viewport (GL's pixels: up from its foot).
void drawPickRing(double x, double y);

// The lines of text in font (a GLUT bitmap font), one under the other, on a dark
// panel at the viewport's left edge, top pixels below its top edge (0: in its top
// left corner). Returns how far below the top edge the panel ends.
int drawTextPanel(const std::vector<std::string>& lines, void* font, int top = 0);
