// The frequency-magnitude panel: its texts and layout as plain functions, its drawing in
// immediate mode on pixel coordinates.
#include "draw/MagnitudePanel.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "draw/BitmapFonts.h"
#include "draw/Crosses.h"

namespace {

constexpr int textLineHeight = 12;
constexpr int labelWidth = 28;  // left of the graph: "1e4"
constexpr int labelHeight = 14;  // under the graph: magnitudes
constexpr int sideGap = 6;

constexpr Colour textColour = {1.0f, 1.0f, 1.0f};
constexpr Colour axisColour = {0.5f, 0.5f, 0.5f};
constexpr Colour binColour = {0.6f, 0.6f, 0.6f};
constexpr Colour cumulativeColour = {1.0f, 1.0f, 1.0f};
constexpr Colour fitColour = {1.0f, 0.3f, 0.3f};

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Where a magnitude and a log10 count lie in the graph, in window pixels.
struct GraphScale {
    PlotBox graph;
    float lowMagnitude, highMagnitude;
    int decades;

    float x(double magnitude) const {
        return graph.left + static_cast<float>((magnitude - lowMagnitude) / (highMagnitude - lowMagnitude)) *
                                (graph.width - 1) + 0.5f;
    }
    float y(double logCount) const {
        const double clamped = std::min<double>(decades, std::max(0.0, logCount));
        return graph.bottom + static_cast<float>(clamped / decades) * (graph.height - 1) + 0.5f;
    }
};

void label(float x, float y, const std::string& text) {
    glRasterPos2f(x, y);
    drawBitmapString(GLUT_BITMAP_HELVETICA_10, text.c_str());
}

std::string decadeText(int decade) {
    if (decade <= 3) return std::to_string(static_cast<int>(std::pow(10.0, decade)));
    return "1e" + std::to_string(decade);
}

}  // namespace

MagnitudePanelTexts magnitudePanelTexts(const QuakeTally& tally, const GutenbergRichterFit& fit) {
    MagnitudePanelTexts texts;
    if (tally.count == 0) {
        texts.counts = "No quake in the window";
        return texts;
    }
    texts.counts = std::to_string(tally.count) + (tally.count == 1 ? " quake" : " quakes") +
                   formatted(", Mc %.1f", binMagnitude(fit.completenessBin));
    texts.fit = fit.fitted ? formatted("b %.3f", fit.b) + formatted(" \xb1 %.3f", fit.bError) +
                                 formatted(", a %.3f", fit.a)
                           : "b: under two quakes from Mc up";
    return texts;
}

PlotBox magnitudeGraphBox(const PlotBox& panel) {
    const int top = panel.bottom + panel.height - 2 * textLineHeight - sideGap;
    const int bottom = panel.bottom + labelHeight + 2;
    return {panel.left + labelWidth, bottom, std::max(1, panel.width - labelWidth - sideGap),
            std::max(1, top - bottom)};
}

int countDecades(int64_t count) {
    int decades = 1;
    for (int64_t power = 10; power < count; power *= 10) ++decades;
    return decades;
}

void drawMagnitudePanel(const PlotBox& panel, const TimelineAxes& axes, const QuakeTally& tally,
                        const GutenbergRichterFit& fit) {
    const GraphScale scale{magnitudeGraphBox(panel), axes.lowMagnitude, axes.highMagnitude, countDecades(tally.count)};
    const PlotBox& graph = scale.graph;

    setColour(axisColour);
    glBegin(GL_LINE_STRIP);
    glVertex2f(graph.left - 0.5f, graph.bottom + graph.height - 0.5f);
    glVertex2f(graph.left - 0.5f, graph.bottom - 0.5f);
    glVertex2f(graph.left + graph.width - 0.5f, graph.bottom - 0.5f);
    glEnd();
    for (const AxisTick& tick : magnitudeTicks(axes)) label(scale.x(tick.value) - 3.0f, panel.bottom + 4.0f, tick.text);
    const int decadeStep = scale.decades > 5 ? 2 : 1;
    for (int decade = 0; decade <= scale.decades; decade += decadeStep)
        label(static_cast<float>(panel.left + 2), scale.y(decade) - 3.0f, decadeText(decade));

    // The bins, as squares, and the counts from each bin up, as a line from the largest down.
    int lowest = magnitudeBinCount, highest = -1;
    for (int bin = 0; bin < magnitudeBinCount; ++bin) {
        if (tally.bins[bin] == 0) continue;
        lowest = std::min(lowest, bin);
        highest = bin;
    }
    setColour(binColour);
    glBegin(GL_QUADS);
    for (int bin = lowest; bin <= highest; ++bin) {
        if (tally.bins[bin] == 0) continue;
        const float x = scale.x(binMagnitude(bin)), y = scale.y(std::log10(static_cast<double>(tally.bins[bin])));
        glVertex2f(x - 1.5f, y - 1.5f);
        glVertex2f(x + 1.5f, y - 1.5f);
        glVertex2f(x + 1.5f, y + 1.5f);
        glVertex2f(x - 1.5f, y + 1.5f);
    }
    glEnd();
    setColour(cumulativeColour);
    glBegin(GL_LINE_STRIP);
    int64_t fromBin = 0;
    for (int bin = highest; bin >= lowest && bin >= 0; --bin) {
        fromBin += tally.bins[bin];
        glVertex2f(scale.x(binMagnitude(bin)), scale.y(std::log10(static_cast<double>(fromBin))));
    }
    glEnd();
    if (fit.fitted) {
        // log10 N = a - b M from Mc to the largest bin held.
        const double from = binMagnitude(fit.completenessBin), to = binMagnitude(highest);
        setColour(fitColour);
        glBegin(GL_LINES);
        glVertex2f(scale.x(from), scale.y(fit.a - fit.b * from));
        glVertex2f(scale.x(to), scale.y(fit.a - fit.b * to));
        glEnd();
    }

    const MagnitudePanelTexts texts = magnitudePanelTexts(tally, fit);
    setColour(textColour);
    const float textLeft = static_cast<float>(panel.left + sideGap);
    const int top = panel.bottom + panel.height;
    label(textLeft, static_cast<float>(top - textLineHeight), texts.counts);
    label(textLeft, static_cast<float>(top - 2 * textLineHeight), texts.fit);
}
