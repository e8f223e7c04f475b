// The timeline's picture: the dots of the whole catalogue, the cumulative count, the
// time window shaded, the labelled axes and the frequency-magnitude panel of the
// window's quakes. The viewer's Timeline window and the strip under a movie's map draw
// this one picture.
#pragma once

#include "draw/TimelinePlot.h"
#include "scene/Scene.h"
#include "scene/TimeWindowOps.h"

// What a timeline picture of one size draws from the catalogue, made once for that size
// (the dots of ten million quakes take a while) and kept while the size holds.
struct TimelineCatalogue {
    TimelineLayout layout;
    TimelineAxes axes;
    TimelineDots dots;
};

// The catalogue's dots and axes for a picture of width x height under looks.
TimelineCatalogue timelineCatalogue(const SceneArrays& scene, const SceneLooks& looks, int width, int height);

// The window's span on the time axis, in days since the calendar's day 0: from the start
// of windowStart's day to the end of windowEnd's (both days are inside).
struct WindowSpan {
    double from;
    double to;
};
WindowSpan windowSpanDays(const TimeWindow& window);

// Draws the picture of catalogue into the current viewport, which is catalogue's size:
// the window's span shaded, its quakes of minMagnitude and above in the panel. Sets its own
// projection (pixels) and leaves the projection matrix as it found it; draws over whatever
// the viewport holds, so it clears nothing.
void drawTimeline(const TimelineCatalogue& catalogue, const SceneArrays& scene, const TimeWindow& window,
                  float minMagnitude);
