// Which way a picture's quake crosses are drawn, and why: the three ways, what
// TREMVIS_DRAWING asks for, the context a picture is drawn in as the program
// that made it says, and the lines that report the choice. No GL here: the
// drawing itself is RasterDrawing (the rasteriser, draw/CrossRaster.h) and
// CrossBuffers (vertex buffers).
#pragma once

#include <cstdint>
#include <string>

#include "draw/CrossRaster.h"

// The ways a picture's crosses can be drawn: by the project's rasteriser, from
// vertex buffers uploaded once, or by GL in immediate mode, one vertex at a time.
enum class CrossPath : uint8_t { raster, buffers, gl };

// The path's word, as TREMVIS_DRAWING names it: "raster", "buffers" or "gl".
const char* crossPathName(CrossPath path);

// What TREMVIS_DRAWING asks for: a path forced, or the choice left to the
// renderer; and whether the choice is reported on standard error.
struct DrawingChoice {
    bool forced = false;
    CrossPath path = CrossPath::raster;  // when forced
    bool report = false;
};

// The variable that chooses, and its value read into choice: comma-separated
// words, "raster", "buffers" or "gl" forcing that path (the last one named
// counts) and "report" asking for the report; nullptr or empty asks for
// nothing. False when a word is not one of these: choice is then the default
// (the renderer chooses, nothing reported) and message says so, for standard
// error.
constexpr const char* drawingVariable = "TREMVIS_DRAWING";
bool drawingChoiceOf(const char* value, DrawingChoice& choice, std::string& message);

// The kind of context a picture is drawn in, as the program that made it knows
// it: a window on the screen (the viewer's GLX windows) or an offscreen pbuffer
// (the movie's surfaceless EGL). Unknown: neither said, and GL draws the crosses.
enum class ContextKind : uint8_t { unknown, window, offscreen };

// Where a picture is drawn: its context's kind, a number that tells its context
// from the others the same rasteriser draws in (the viewer's window, the
// movie's one context), and the size of the framebuffer in pixels.
struct DrawingTarget {
    ContextKind kind = ContextKind::unknown;
    int context = 0;
    int width = 0;
    int height = 0;
};

// Whether a GL_RENDERER string names a software renderer: Mesa's llvmpipe,
// softpipe or its older swrast.
bool isSoftwareRenderer(const char* renderer);

// The path a context draws crosses on: the forced one; else the rasteriser on a
// software renderer and vertex buffers on a hardware driver.
CrossPath crossPathFor(const DrawingChoice& choice, const char* renderer);

// The side clipping of the rules: Mesa 22.3's llvmpipe clips lines at the view
// volume's sides in GLX windows and surfaceless EGL pbuffers alike (a guard
// band, drawing them on to the framebuffer's edge, is what the probe measures
// beside it).
constexpr SideClipping rulesSideClipping = SideClipping::clipped;

// The whole width in pixels the rules draw lines of GL's line width in (as GL
// draws aliased lines), or 0 where they do not cover it: a width that is not a
// whole number, or is wider than widestRasterLine.
int rasterLineWidth(float glLineWidth);

// How the probe (draw/CrossProbe.h) found the project's rules against the
// context's own lines: pixels the context drew, and of them how many differ from
// the rules with the sides clipped (the rules' own) and with a guard band.
// lines 0: not probed.
struct ProbeFigures {
    int lines = 0;
    int64_t pixels = 0;
    int64_t differingClipped = 0;
    int64_t differingGuardBand = 0;
};

// The report of one kind of context: its kind, renderer and version, the path
// its crosses take and why, and the probe's figures when it was probed.
std::string drawingReportLine(ContextKind kind, const char* renderer, const char* version,
                              const DrawingChoice& choice, CrossPath path, const ProbeFigures& probe);
