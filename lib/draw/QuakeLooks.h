// How quakes may look beyond the viewer's own picture: what colours them, the order
// they are drawn in, a fading tail after they leave the time window, the whole past
// dimmed, and city labels outlined. The default looks are the viewer's picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/CalendarDate.h"
#include "scene/SceneRecords.h"
#include "draw/Crosses.h"

// Where the depth map starts on viridis by default: above its near-black end.
constexpr float viridisDarkEnd = 0.15f;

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
    float depthDarkEnd = viridisDarkEnd;  // depth colouring: where the deep end lies on viridis
};


// Whether looks draw exactly the viewer's picture.
bool looksArePlain(const SceneLooks& looks);

// The name the legend gives the depth colour map.
constexpr const char* depthColourMapName = "viridis";

// The background every fading colour tends to: the frame's black.
constexpr Colour backgroundColour = {0.0f, 0.0f, 0.0f};
// How bright the past stays under cumulative looks, as a fraction of its colour.
constexpr float cumulativeBrightness = 0.3f;

// viridis at fraction 0 (dark blue-violet) to 1 (yellow); outside [0, 1] the ends.
Colour viridisColour(float fraction);

// The depth map's colour of a depth in km: shallowKm the bright yellow end, deepKm
// the dark end (viridis from 0.15, so the deepest still shows on black); depths
// outside the range take its ends, and an empty range the middle.
// darkEnd: where on viridis the deep end lies (the programs choose one that keeps 4.5:1
// against their background, draw/MapColours.h).
Colour depthColour(float depthKm, float shallowKm, float deepKm, float darkEnd = viridisDarkEnd);

// The age colour: 0 days (new, pale yellow) to spanDays and beyond (old, deep red);
// spanDays 0 gives the new colour.
Colour ageColour(int32_t ageDays, int32_t spanDays);

// The viewer's magnitude colour, its green clamped as GL clamps it.
Colour magnitudeColour(float shade);

// colour brought towards backgroundColour: brightness 1 leaves it, 0 is the background.
Colour fadedColour(const Colour& colour, float brightness);

// How bright a quake daysAfter days past the window's start stays in a tail of
// tailDays: 1 - daysAfter / (tailDays + 1), so the last day of the tail still shows.
float tailBrightness(int32_t daysAfter, int32_t tailDays);

// A cross's colour under looks: by magnitude, depth or age (age counted from the
// quake's date to windowEnd, over the window's span), then faded by brightness.
Colour lookedQuakeColour(const SceneLooks& looks, const QuakeRecord& quake, const CalendarDate& windowStart,
                         const CalendarDate& windowEnd, float brightness);

// One quake to draw and how bright.
struct LookedQuake {
    int index;
    float brightness;
};

// The first record of the past a frame draws under looks before the window's
// [firstIndex, ...): from firstEver under cumulative looks, else the tail's first
// (firstIndex for no tail). quakes must be in date order.
int lookedPastFirst(const SceneLooks& looks, const QuakeRecord* quakes, int quakeCount, int firstEver, int firstIndex,
                    const CalendarDate& windowStart);

// The quakes one frame draws under looks, in drawing order: the past (cumulative
// from firstEver, dimmed; the tail, fading) before the window's [firstIndex,
// endIndex), each group smallest first under biggestOnTop, else in catalogue order.
// Quakes below minMagnitude are left out. quakes must be in date order. Given
// byMagnitude (magnitudeOrder of the same quakes), the groups are taken from it
// instead of being sorted: the same order, in one pass.
std::vector<LookedQuake> lookedQuakes(const SceneLooks& looks, const QuakeRecord* quakes, int quakeCount,
                                      int firstEver, int firstIndex, int endIndex,
                                      const CalendarDate& windowStart, float minMagnitude,
                                      const std::vector<int>* byMagnitude = nullptr);
// The same into drawn, in the memory it holds already where that is enough: a
// caller drawing frame after frame keeps it, and so touches no fresh pages.
void lookedQuakesInto(std::vector<LookedQuake>& drawn, const SceneLooks& looks, const QuakeRecord* quakes,
                      int quakeCount, int firstEver, int firstIndex, int endIndex, const CalendarDate& windowStart,
                      float minMagnitude, const std::vector<int>* byMagnitude = nullptr);

// The indices of quakes[0, quakeCount) smallest magnitude first, ties in
// catalogue order.
std::vector<int> magnitudeOrder(const QuakeRecord* quakes, int quakeCount);

// A number of the legend's colour scale, at fraction 0 (left) to 1 (right) of the bar.
struct LegendTick {
    float fraction;
    std::string text;
};

// The colour scale of looks as a legend shows it: its heading ("Magnitude",
// "Depth, km (viridis)", "Age, days"), its numbers, and its colour at a fraction.
struct LegendScale {
    std::string heading;
    std::vector<LegendTick> ticks;
};
LegendScale legendScale(const SceneLooks& looks, int32_t windowDays);
Colour legendScaleColour(const SceneLooks& looks, float fraction);

// The magnitudes whose crosses a legend shows.
constexpr float legendMagnitudes[3] = {3.0f, 5.0f, 7.0f};

// The shallowest and deepest of the quakes, into looks' depth range.
void catalogueDepthRange(const QuakeRecord* quakes, int quakeCount, SceneLooks& looks);

// The depth range that most of the quakes of minMagnitude and above span (those drawn, not
// the small ones left out), into looks': from their 2nd to their 98th percentile, widened
// to whole steps of 1, 2 or 5 times a power of ten km, about five steps across (California's
// -2.7 to 82 km, nearly all within -1.1 and 21, gives -5 to 25). A range of no width, or no
// quake, leaves looks as they are.
void robustDepthRange(const QuakeRecord* quakes, int quakeCount, SceneLooks& looks, float minMagnitude = 0.0f);

// Pixels a scene unit spans at the scene's centre in the main view of a frame
// frameHeight rows high at zoom: the main camera stands 18 units from it, and its
// 60-degree view spans the frame's height.
float crossPixelsPerUnit(int frameHeight, float zoom);
