// The controls' list: a table of the keys and buttons, each with what it acts on.
#include "ControlsHelp.h"

#include <cstdio>

namespace {

std::string line(const char* keys, const char* action, const std::string& value = "") {
    char text[160];
    std::snprintf(text, sizeof text, "%-13s %-28s %s", keys, action, value.c_str());
    return text;
}

std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const char* playStateName(PlayState state) {
    switch (state) {
    case PlayState::Playing:
        return "playing";
    case PlayState::Paused:
        return "paused";
    case PlayState::Stopped:
        break;
    }
    return "stopped";
}

std::string looksText(const SceneLooks& looks) {
    std::string text = "colour by ";
    text += looks.colourBy == ColourBy::depth ? "depth" : looks.colourBy == ColourBy::age ? "age" : "magnitude";
    if (looks.colourBy == ColourBy::depth)
        text += number(" %.0f", looks.shallowKm) + number(" to %.0f km", looks.deepKm);
    if (looks.biggestOnTop) text += ", biggest on top";
    if (looks.labelsOnTop) text += ", labels on top";
    if (looks.tailDays > 0) text += number(", a tail of %.0f days", looks.tailDays);
    return text;
}

}  // namespace

std::vector<std::string> controlsListLines(const ViewSettings& view, const TimeWindow& window, int32_t stepDays,
                                           int32_t windowDays, const SceneLooks& looks, const ViewerSection& section) {
    const std::string dates = std::string(window.windowStart.text()) + " - " + window.windowEnd.text();
    const std::string band =
        section.open ? number("half-width %.1f km", section.shown.line.halfWidthKm) : std::string("no section");
    return {
        "Controls (? hides this list)",
        line("drag", "turn the view", number("x %.1f", view.rotationX) + number(", y %.1f degrees", view.rotationY)),
        line("a z, wheel", "zoom in, out", number("%.2f", view.zoom)),
        line("arrows", "pan", number("%.2f", view.panX) + number(", %.2f", view.panY)),
        line("x s", "depth scale", number("%.1f", view.depthScale) +
                                       (section.open ? number(" (Section window: %.2f)", section.exaggeration) : "")),
        line("0 3-7", "minimum magnitude", number(">= %.0f", view.minMagnitude)),
        line("Home", "start-up view"),
        line("f", "fit every view to the scene"),
        line("p", "play", playStateName(window.playState)),
        line("g h", "step later, earlier", number("%.0f days a step", stepDays)),
        line("+ -", "longer, shorter steps"),
        line("{ }", "shorter, longer window", number("%.0f days", windowDays)),
        line("j", "go to a date"),
        line("o", "whole catalogue", "window " + dates),
        line("t", "the Timeline window"),
        line("click", "pick the quake under it"),
        line("c", "draw a section's line", section.armed ? "(the next drag draws it)" : ""),
        line("[ ]", "halve, double the band", band),
        line("C", "close the section"),
        line("w", "write section.csv"),
        line("Esc", "quit"),
        "Looks: " + looksText(looks),
    };
}
