// The choice of the crosses' path: what TREMVIS_DRAWING says, which renderers
// are software, and the report's wording.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "draw/CrossDrawing.h"

namespace {

TEST(CrossDrawing, TheVariableForcesAPathAsksForTheReportOrIsRefusedWhole) {
    struct Row {
        const char* value;
        bool understood, forced;
        CrossPath path;
        bool report;
    };
    const Row rows[] = {
        {nullptr, true, false, CrossPath::raster, false},
        {"", true, false, CrossPath::raster, false},
        {"raster", true, true, CrossPath::raster, false},
        {"buffers", true, true, CrossPath::buffers, false},
        {"gl", true, true, CrossPath::gl, false},
        {"report", true, false, CrossPath::raster, true},
        {"gl,report", true, true, CrossPath::gl, true},
        {"report,,buffers,", true, true, CrossPath::buffers, true},
        {"raster,gl", true, true, CrossPath::gl, false},
        {"GL", false, false, CrossPath::raster, false},
        {"report,fast", false, false, CrossPath::raster, false},
        {" raster", false, false, CrossPath::raster, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value == nullptr ? "unset" : row.value);
        DrawingChoice choice;
        choice.report = !row.report;  // every field is set, whatever it held
        std::string message;
        EXPECT_EQ(drawingChoiceOf(row.value, choice, message), row.understood);
        EXPECT_EQ(choice.forced, row.forced);
        if (row.forced) {
            EXPECT_EQ(choice.path, row.path);
        }
        EXPECT_EQ(choice.report, row.report);
        EXPECT_EQ(message.empty(), row.understood) << message;
    }
    DrawingChoice choice;
    std::string message;
    drawingChoiceOf("report,fast", choice, message);
    EXPECT_EQ(message,
              "TREMVIS_DRAWING: 'fast' is none of raster, buffers, gl, report: the renderer chooses how the crosses "
              "are drawn");
}

TEST(CrossDrawing, SoftwareRenderersRasteriseAndHardwareDriversDrawFromBuffers) {
    struct Row {
        const char* renderer;
        CrossPath path;
    };
    const Row rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", CrossPath::raster},
        {"llvmpipe (LLVM 19.1.7, 256 bits)", CrossPath::raster},
        {"softpipe", CrossPath::raster},
        {"Software Rasterizer", CrossPath::raster},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", CrossPath::buffers},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", CrossPath::buffers},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", CrossPath::buffers},
        {nullptr, CrossPath::buffers},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.renderer == nullptr ? "none" : row.renderer);
        EXPECT_EQ(crossPathFor(DrawingChoice{}, row.renderer), row.path);
        for (CrossPath forced : {CrossPath::raster, CrossPath::buffers, CrossPath::gl}) {
            EXPECT_EQ(crossPathFor(DrawingChoice{true, forced, false}, row.renderer), forced);
        }
    }
}

// GL rounds a fractional width of an aliased line and draws widths below 1 as 1: the
// rules take whole widths only, those GL draws as given, and leave the rest to GL.
TEST(CrossDrawing, TheRulesTakeWholeLineWidthsUpToTheWidest) {
    const std::pair<float, int> rows[] = {{1.0f, 1},  {2.0f, 2}, {3.0f, 3}, {16.0f, 16}, {17.0f, 0},
                                          {1.5f, 0},  {2.5f, 0}, {0.5f, 0}, {0.0f, 0},   {-2.0f, 0},
                                          {NAN, 0}, {INFINITY, 0}};
    for (const auto& [width, rules] : rows) EXPECT_EQ(rasterLineWidth(width), rules) << width;
}

TEST(CrossDrawing, TheReportNamesTheContextThePathWhyAndTheProbe) {
    ProbeFigures probe;
    probe.lines = 12000;
    probe.pixels = 296451;
    probe.differingClipped = 3;
    probe.differingGuardBand = 1053;
    EXPECT_EQ(drawingReportLine(ContextKind::offscreen, "llvmpipe (LLVM 19.1.7, 256 bits)",
                                "4.5 (Compatibility Profile) Mesa 25.0.7", DrawingChoice{}, CrossPath::raster, probe),
              "drawing: offscreen context, llvmpipe (LLVM 19.1.7, 256 bits), 4.5 (Compatibility Profile) Mesa 25.0.7: "
              "crosses by the rasteriser (a software renderer); probe: 3 of the 296451 pixels of 12000 lines GL drew "
              "differ from the rules (1053 with a guard band)");
    EXPECT_EQ(drawingReportLine(ContextKind::window, "NVIDIA GeForce GTX 1080/PCIe/SSE2", "4.6.0 NVIDIA 535.183.01",
                                DrawingChoice{true, CrossPath::gl, true}, CrossPath::gl, ProbeFigures{}),
              "drawing: window context, NVIDIA GeForce GTX 1080/PCIe/SSE2, 4.6.0 NVIDIA 535.183.01: crosses by GL in "
              "immediate mode (TREMVIS_DRAWING)");
}

}  // namespace
