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

// The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 for
// the same luminance, 21 for white on black.
double contrastRatio(const Colour& a, const Colour& b);
