// The timeline's plot without GL: where its parts lie in a picture of a given size,
// its axes (time, magnitude, count) and their ticks, where a quake's dot falls, which
// day a click names, and the dots of the whole catalogue as pixels. Pixels count from
// the picture's bottom left, as GL's window coordinates do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw/QuakeLooks.h"
#include "scene/CalendarDate.h"
#include "scene/SceneRecords.h"

// A rectangle of pixels.
struct PlotBox {
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
};

// The timeline's parts in a picture: the plot of magnitude and count against time, and
// right of it the frequency-magnitude panel (width 0 in a picture too narrow for it).
struct TimelineLayout {
    int width = 0;
    int height = 0;
    PlotBox plot;
    PlotBox panel;
};

// The size of the viewer's Timeline window at start and of the strip under a movie's map.
constexpr int timelineStartWidth = 650;
constexpr int timelineStartHeight = 200;

// The parts of a picture width x height pixels: margins for the labels, and the panel
// (200 pixels wide) when the picture is at least 500 wide.
TimelineLayout timelineLayout(int width, int height);

// The catalogue's axes: time from the first quake's day to the end of the last's, whole
// magnitudes about the smallest and the largest, and the count of every quake.
struct TimelineAxes {
    CalendarDay firstDay;  // the left edge, its midnight
    int64_t firstDayNumber = 0;
    double days = 1.0;      // the axis's length in days, at least 1
    float lowMagnitude = 0.0f;
    float highMagnitude = 1.0f;  // above lowMagnitude
    int64_t count = 0;
};

// The axes of quakes[0, quakeCount); any order.
TimelineAxes timelineAxes(const QuakeRecord* quakes, int quakeCount);

// A quake's place in time: days since the calendar's day 0, its time of day a fraction.
double quakeDayValue(const QuakeRecord& quake);

// The plot column (0 at its left edge, clamped to it) of a moment in days, and the
// plot row (0 at its bottom, clamped) of a magnitude.
int timelineColumn(const TimelineLayout& layout, const TimelineAxes& axes, double dayValue);
int timelineRow(const TimelineLayout& layout, const TimelineAxes& axes, float magnitude);

// The day a click names at window pixel (x, y), both from the top left as GLUT gives
// them: the day of the time axis under x, when the click falls in the plot.
std::optional<CalendarDay> timelineClickDay(const TimelineLayout& layout, const TimelineAxes& axes, int x, int y);

// A tick of an axis: where it stands (days, a magnitude or a count) and its label.
struct AxisTick {
    double value;
    std::string text;
};

// The time axis's ticks, at most one per 60 columns: the first days of years ("1992")
// every 1, 2, 5, 10 ... years, of months ("1992-06") every 1, 2, 3 or 6 months for
// spans under 3 years, or days ("06-28") every 1, 2, 5, 10 or 15 days under 60 days.
std::vector<AxisTick> timeTicks(const TimelineAxes& axes, int plotWidth);
// Whole magnitudes from the axis's low end to its high end, every one or every two.
std::vector<AxisTick> magnitudeTicks(const TimelineAxes& axes);
// Counts from 0 to count at a round step (1, 2 or 5 times a power of ten), at most five.
std::vector<AxisTick> countTicks(int64_t count);

// The dots: the plot's pixels (RGBA, rows from the bottom, black where no quake falls)
// and the count of quakes up to and including each column.
struct TimelineDots {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::vector<int64_t> cumulative;
};

// Every quake a dot at its moment and magnitude, coloured as its cross under looks
// (by depth, or else by magnitude), one pixel, three by three from magnitude 5; a later
// quake covers an earlier one.
TimelineDots timelineDots(const QuakeRecord* quakes, int quakeCount, const TimelineLayout& layout,
                          const TimelineAxes& axes, const SceneLooks& looks);
