// What a movie lays over its frames: a title and subtitle, a date stamp and a
// legend (the colour scale with its numbers and the cross sizes), all scaled with
// the frame's height, where they stand, and the drawing of them after read-back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/CalendarDate.h"
#include "draw/OverlayShapes.h"
#include "draw/OverlayText.h"
#include "draw/QuakeLooks.h"

// What the overlay shows; an empty title and no stamp or legend lay nothing over.
struct OverlayContent {
    std::string title;
    std::string subtitle;
    bool dateStamp = false;
    bool legend = false;
    SceneLooks looks;        // what the legend's colour scale explains
    int32_t windowDays = 30;  // age colouring: the span its scale covers
    float zoom = 1.0f;        // the main view's, for the crosses' size
    std::string viewName;     // a small view drawn alone: its window's title, at the bottom left
};

// Whether content lays anything over the frames.
bool overlayShowsAnything(const OverlayContent& content);

// Text sizes in pixels (an em each) and the margin, all in proportion to the
// frame's height: at 1080 rows a 54-pixel title, a 35-pixel subtitle, a 59-pixel
// date stamp and 26-pixel legend text, 27 pixels from the edges.
struct OverlaySizes {
    int margin;
    int title;
    int subtitle;
    int stamp;
    int legend;
};
OverlaySizes overlaySizes(int frameHeight);

// The date stamp of a window ending on end: "12 Jul 1992".
std::string dateStampText(const CalendarDate& end);


// One cross of the legend: its magnitude, centre and half-length in pixels.
struct LegendCross {
    float magnitude;
    int centreX, centreY;
    int halfLength;
};

// Where the legend's parts stand: the panel at the frame's right edge from top
// down, its heading, the bar, the row of numbers, and three crosses (M3, M5, M7)
// with their names beneath; every part inside the panel.
struct LegendGeometry {
    PixelRect panel;
    int headingLeft, headingTop;
    PixelRect bar;
    int ticksTop;
    std::vector<LegendCross> crosses;
    int crossNamesTop;
    int lineWidth;  // of the crosses, in pixels
};
LegendGeometry legendGeometry(int frameWidth, int frameHeight, int top, int headingWidth, float pixelsPerUnit);

// The size at which text measured width pixels wide at size fits in room pixels:
// size itself when it fits, else smaller in proportion, but never below smallest.
int fittedTextSize(int width, int size, int room, int smallest);

// Where the top of the frame's text stands: the title and subtitle at the top left,
// the date stamp (as wide as its widest date) at the top right, and the legend's top.
// Where the two sides would meet, the title and subtitle shrink to fit beside the
// stamp (or, without one, the legend); where they still do not fit, the right side
// moves down below them.
struct OverlayPlaces {
    PixelRect title, subtitle, stamp;  // empty (0 wide) when not shown
    int titleSize, subtitleSize;
    int legendTop;
    PixelRect legend{0, 0, 0, 0};  // the legend's panel; empty when not shown
};

// Lays content over frames of one size; keeps its fonts and the masks that never
// change between frames.
class FrameOverlay {
public:
    // Throws ToolError(exitFileError) when a font cannot be read.
    FrameOverlay(const OverlayContent& content, int frameWidth, int frameHeight);
    // Lays the overlay over picture (frameWidth x frameHeight), the stamp for a
    // window ending on windowEnd.
    void draw(RgbaPicture picture, const CalendarDate& windowEnd);
    // Where the title, subtitle, stamp and legend stand in these frames.
    const OverlayPlaces& places() const { return placed; }
    // The rectangles of those shown, which the map's overlay keeps clear of.
    std::vector<PixelRect> takenPlaces() const;

private:
    void drawOutlined(RgbaPicture picture, const TextMask& text, const TextMask& outline, int left, int top);
    void drawLegend(RgbaPicture picture);

    OverlayContent content;
    int width, height;
    OverlaySizes sizes;
    OverlayFont regular;
    OverlayFont bold;
    TextMask title, titleOutline, subtitle, subtitleOutline, viewName, viewNameOutline;
    OverlayPlaces placed;
    int outlineRadius;
};
