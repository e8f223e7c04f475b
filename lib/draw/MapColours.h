// The map's colours as the command line names them, and how far apart two colours read:
// the contrast that a projector's washed-out picture must keep.
#pragma once

#include <string_view>

#include "draw/Crosses.h"

// A colour from "#rrggbb", "#rgb" or one of a few names (black, white, grey or gray,
// darkgrey, lightgrey, navy, darkblue, midnightblue, steelblue, teal, darkslategrey,
// darkgreen, green, olive, darkolivegreen, saddlebrown, sienna, tan, wheat, beige, khaki,
// darkkhaki), in any case; false for anything else.
bool colourOf(std::string_view text, Colour& colour);

// The relative luminance of a colour (sRGB channels 0 to 1), as the contrast guidelines
// for the web define it: 0 for black, 1 for white.
double relativeLuminance(const Colour& colour);

// The least contrast a colour must keep against its background to read on a projector.
constexpr double readableContrast = 4.5;

// The dark end of the depth map (a fraction of viridis, as SceneLooks::depthDarkEnd) that
// keeps readableContrast against background: viridis's own dark end (0.15) where that
// already does, else the first fraction that does (0.44 on black), the bright end at most.
float readableDepthDarkEnd(const Colour& background);

// The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 for
// the same luminance, 21 for white on black.
double contrastRatio(const Colour& a, const Colour& b);
