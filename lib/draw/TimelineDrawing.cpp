// The timeline's picture in immediate mode on a projection of the picture's pixels;
// the dots go in as one glDrawPixels.
#include "draw/TimelineDrawing.h"

#include <GL/glut.h>

#include <algorithm>

#include "draw/BitmapFonts.h"
#include "draw/Crosses.h"
#include "draw/MagnitudePanel.h"
#include "scene/Processors.h"
#include "scene/QuakeStatistics.h"

namespace {

constexpr Colour axisColour = {0.5f, 0.5f, 0.5f};
constexpr Colour labelColour = {1.0f, 1.0f, 1.0f};
constexpr Colour countColour = {0.3f, 0.8f, 1.0f};
constexpr Colour windowEdgeColour = {1.0f, 1.0f, 1.0f};
// The window's span lies over the dots as white at this opacity.
constexpr float windowShadeAlpha = 0.18f;

void label(float x, float y, const std::string& text) {
    glRasterPos2f(x, y);
    drawBitmapString(GLUT_BITMAP_HELVETICA_10, text.c_str());
}

// The x of a moment on the plot, at the left edge of its column.
float plotX(const TimelineCatalogue& catalogue, double dayValue) {
    const TimelineAxes& axes = catalogue.axes;
    const double fraction = (dayValue - static_cast<double>(axes.firstDayNumber)) / axes.days;
    const double clamped = std::min(1.0, std::max(0.0, fraction));
    return catalogue.layout.plot.left + static_cast<float>(clamped * catalogue.layout.plot.width);
}

void drawAxes(const TimelineCatalogue& catalogue) {
    const PlotBox& plot = catalogue.layout.plot;
    const float left = plot.left - 0.5f, right = plot.left + plot.width + 0.5f;
    const float bottom = plot.bottom - 0.5f, top = plot.bottom + plot.height + 0.5f;
    setColour(axisColour);
    glBegin(GL_LINE_LOOP);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(right, top);
    glVertex2f(left, top);
    glEnd();
    setColour(labelColour);
    for (const AxisTick& tick : timeTicks(catalogue.axes, plot.width)) {
        const float x = plotX(catalogue, tick.value);
        label(x, static_cast<float>(plot.bottom - 12), tick.text);
    }
    const TimelineAxes& axes = catalogue.axes;
    for (const AxisTick& tick : magnitudeTicks(axes)) {
        const float y = plot.bottom + static_cast<float>((tick.value - axes.lowMagnitude) /
                                                         (axes.highMagnitude - axes.lowMagnitude) * plot.height);
        label(static_cast<float>(plot.left - 12), std::min(y, static_cast<float>(plot.bottom + plot.height - 8)),
              tick.text);
    }
    label(2.0f, static_cast<float>(plot.bottom + plot.height - 8), "M");
    setColour(countColour);
    const float countLeft = right + 4.0f;
    for (const AxisTick& tick : countTicks(axes.count)) {
        const float y = plot.bottom + (axes.count > 0 ? static_cast<float>(tick.value / axes.count * plot.height) : 0.0f);
        label(countLeft, std::min(y, static_cast<float>(plot.bottom + plot.height - 8)), tick.text);
    }
}

void drawCumulativeCount(const TimelineCatalogue& catalogue) {
    const PlotBox& plot = catalogue.layout.plot;
    const TimelineDots& dots = catalogue.dots;
    if (catalogue.axes.count <= 0) return;
    setColour(countColour);
    glBegin(GL_LINE_STRIP);
    glVertex2f(plot.left + 0.5f, plot.bottom + 0.5f);
    for (int column = 0; column < dots.width; ++column) {
        const double fraction = static_cast<double>(dots.cumulative[static_cast<size_t>(column)]) / catalogue.axes.count;
        glVertex2f(plot.left + column + 0.5f, plot.bottom + static_cast<float>(fraction * (plot.height - 1)) + 0.5f);
    }
    glEnd();
}

void drawWindowSpan(const TimelineCatalogue& catalogue, const TimeWindow& window) {
    const PlotBox& plot = catalogue.layout.plot;
    const WindowSpan span = windowSpanDays(window);
    const float from = plotX(catalogue, span.from), to = std::max(plotX(catalogue, span.to), from + 1.0f);
    const float bottom = static_cast<float>(plot.bottom), top = static_cast<float>(plot.bottom + plot.height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, windowShadeAlpha);
    glBegin(GL_QUADS);
    glVertex2f(from, bottom);
    glVertex2f(to, bottom);
    glVertex2f(to, top);
    glVertex2f(from, top);
    glEnd();
    glDisable(GL_BLEND);
    setColour(windowEdgeColour);
    glBegin(GL_LINES);
    glVertex2f(from + 0.5f, bottom);
    glVertex2f(from + 0.5f, top);
    glVertex2f(to - 0.5f, bottom);
    glVertex2f(to - 0.5f, top);
    glEnd();
}

}  // namespace

TimelineCatalogue timelineCatalogue(const SceneArrays& scene, const SceneLooks& looks, int width, int height) {
    TimelineCatalogue catalogue;
    catalogue.layout = timelineLayout(width, height);
    catalogue.axes = timelineAxes(scene.quakes, scene.quakeCount);
    catalogue.dots = timelineDots(scene.quakes, scene.quakeCount, catalogue.layout, catalogue.axes, looks);
    return catalogue;
}

WindowSpan windowSpanDays(const TimeWindow& window) {
    return {static_cast<double>(dayNumber(window.windowStart)), static_cast<double>(dayNumber(window.windowEnd) + 1)};
}

void drawTimeline(const TimelineCatalogue& catalogue, const SceneArrays& scene, const TimeWindow& window,
                  float minMagnitude) {
    const TimelineLayout& layout = catalogue.layout;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, layout.width, 0.0, layout.height, -1.0, 1.0);

    const PlotBox& plot = layout.plot;
    glRasterPos2i(plot.left, plot.bottom);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(catalogue.dots.width, catalogue.dots.height, GL_RGBA, GL_UNSIGNED_BYTE, catalogue.dots.rgba.data());
    drawWindowSpan(catalogue, window);
    drawCumulativeCount(catalogue);
    drawAxes(catalogue);

    if (layout.panel.width > 0) {
        const QuakeRange range = drawnQuakeRange(window.firstIndex, window.endIndex, scene.quakeCount);
        const QuakeTally tally = tallyQuakes(scene.quakes, range.first, range.end, minMagnitude, usableProcessorCount());
        drawMagnitudePanel(layout.panel, catalogue.axes, tally, fitGutenbergRichter(tally));
    }
    glPopMatrix();
}
