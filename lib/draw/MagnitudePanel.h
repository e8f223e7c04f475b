// The timeline's frequency-magnitude panel: the quakes of the time window per magnitude
// bin and from each bin up, on a logarithmic count axis, with the fitted
// Gutenberg-Richter line and the numbers tremvis-stats gives for the same quakes.
#pragma once

#include <cstdint>
#include <string>

#include "draw/TimelinePlot.h"
#include "scene/QuakeStatistics.h"

// The panel's two lines: the count and Mc ("3835 quakes, Mc 2.8"), and b with its error
// and a ("b 1.021 +- 0.025, a 6.171", the sign in Latin-1), in tremvis-stats's digits; or
// what cannot be given.
struct MagnitudePanelTexts {
    std::string counts;
    std::string fit;
};
MagnitudePanelTexts magnitudePanelTexts(const QuakeTally& tally, const GutenbergRichterFit& fit);

// The graph inside a panel: under its two lines of text, with room for the labels of
// its axes left of it and under it.
PlotBox magnitudeGraphBox(const PlotBox& panel);

// The decades the count axis spans: up to the power of ten at or above count, at least 1.
int countDecades(int64_t count);

// Draws the panel into panel (window pixels, from the bottom left) under a projection of
// the whole picture in pixels: magnitudes on the timeline's axis, log10 of the counts up
// to countDecades, the bins' counts as grey squares, the counts from each bin up as a
// white line, the fitted line in red from Mc up, the axes' labels and the two lines.
void drawMagnitudePanel(const PlotBox& panel, const TimelineAxes& axes, const QuakeTally& tally,
                        const GutenbergRichterFit& fit);
