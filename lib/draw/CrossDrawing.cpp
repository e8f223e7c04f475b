#include "draw/CrossDrawing.h"

#include <cstdio>
#include <cstring>

const char* crossPathName(CrossPath path) {
    switch (path) {
    case CrossPath::raster: return "raster";
    case CrossPath::buffers: return "buffers";
    case CrossPath::gl: break;
    }
    return "gl";
}

bool drawingChoiceOf(const char* value, DrawingChoice& choice, std::string& message) {
    choice = DrawingChoice{};
    if (value == nullptr) return true;
    const std::string text(value);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (word == "report") {
            choice.report = true;
            continue;
        }
        bool named = false;
        for (CrossPath path : {CrossPath::raster, CrossPath::buffers, CrossPath::gl}) {
            if (word == crossPathName(path)) {
                choice.forced = true;
                choice.path = path;
                named = true;
            }
        }
        if (!named) {
            choice = DrawingChoice{};
            message = std::string(drawingVariable) + ": '" + word +
                      "' is none of raster, buffers, gl, report: the renderer chooses how the crosses are drawn";
            return false;
        }
    }
    return true;
}

int rasterLineWidth(float glLineWidth) {
    // Below 1 GL draws one pixel; other fractions it rounds, which the rules'
    // tests do not cover.
    if (!(glLineWidth >= 1.0f && glLineWidth <= static_cast<float>(widestRasterLine))) return 0;
    const int whole = static_cast<int>(glLineWidth);
    return static_cast<float>(whole) == glLineWidth ? whole : 0;
}

bool isSoftwareRenderer(const char* renderer) {
    if (renderer == nullptr) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (std::strstr(renderer, name) != nullptr) return true;
    }
    return false;
}

CrossPath crossPathFor(const DrawingChoice& choice, const char* renderer) {
    if (choice.forced) return choice.path;
    return isSoftwareRenderer(renderer) ? CrossPath::raster : CrossPath::buffers;
}

std::string drawingReportLine(ContextKind kind, const char* renderer, const char* version,
                              const DrawingChoice& choice, CrossPath path, const ProbeFigures& probe) {
    std::string line = "drawing: ";
    line += kind == ContextKind::window ? "window" : kind == ContextKind::offscreen ? "offscreen" : "unknown";
    line += std::string(" context, ") + (renderer != nullptr ? renderer : "no renderer") + ", " +
            (version != nullptr ? version : "no version") + ": crosses by ";
    line += path == CrossPath::raster    ? "the rasteriser"
            : path == CrossPath::buffers ? "vertex buffers"
                                         : "GL in immediate mode";
    if (choice.forced) {
        line += " (TREMVIS_DRAWING)";
    } else {
        line += isSoftwareRenderer(renderer) ? " (a software renderer)" : " (a hardware driver)";
    }
    if (probe.lines > 0) {
        char figures[256];
        std::snprintf(figures, sizeof figures,
                      "; probe: %lld of the %lld pixels of %d lines GL drew differ from the rules (%lld with a guard "
                      "band)",
                      static_cast<long long>(probe.differingClipped), static_cast<long long>(probe.pixels),
                      probe.lines, static_cast<long long>(probe.differingGuardBand));
        line += figures;
    }
    return line;
}
