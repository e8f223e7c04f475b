// The main window's status line: its two texts, formed anew every frame into
// bounded buffers, and where the band and the texts stand.
#pragma once

// Room for "Magnitude >= " and any int, sign included, and the terminating zero,
// so no minimum magnitude is ever cut short.
constexpr int magnitudeTextSize = 32;
// Room for two date texts of at most 10 characters, " - " and the terminating zero.
constexpr int dateTextSize = 24;

struct StatusTexts {
    char magnitudeText[magnitudeTextSize];  // "Magnitude >= %1d"
    char dateText[dateTextSize];            // "%s - %s"
};

// The minimum magnitude as the status line shows it: truncated towards zero,
// saturated at the int range, 0 for NaN.
int magnitudeTextValue(float minMagnitude);

// How the magnitude text shows the minimum: as the viewer does, its whole part
// (the keys set only whole numbers), or as the filter uses it, so a movie
// recorded with a minimum of 4.5 says 4.5.
enum class MagnitudeLabel { wholePart, asFiltered };

// Forms both texts: "Magnitude >= %1d" of magnitudeTextValue(minMagnitude), and
// "%s - %s" of the two date texts. Longer input is cut to fit; nothing is
// written outside texts. With MagnitudeLabel::asFiltered a finite minimum that is
// not whole reads with its decimals ("Magnitude >= 4.5"); a whole one as above.
void formStatusTexts(StatusTexts& texts, float minMagnitude, const char* windowStartText,
                     const char* windowEndText, MagnitudeLabel label = MagnitudeLabel::wholePart);

// The band: a black quadrilateral across the foot of the main window, in
// scene units in the plane z = 0, seen through the main camera alone.
constexpr float bandLeft = -10.5f;
constexpr float bandRight = 10.5f;
constexpr float bandTop = -8.3f;
constexpr float bandBottom = -10.0f;

// Rows the band takes at the foot of a main picture height rows high of aspect, as the
// main camera shows it (about 5.4 % of the height).
int statusBandRows(int height, double aspect);

// Raster positions of the two texts (scene units, z = 0); both are drawn in red.
constexpr float magnitudeTextX = -7.2f;
constexpr float dateTextX = 2.5f;
constexpr float statusTextY = -8.7f;
