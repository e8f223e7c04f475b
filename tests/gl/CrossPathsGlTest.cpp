// The crosses through each path (rasterised, from vertex buffers, by GL) give
// the very pixels of immediate mode in every window, plain and under every
// look; a failed thread start or allocation leaves the crosses to GL with one
// line saying why; the report names the path and the probe's figures.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "Windows.h"
#include "draw/Cameras.h"
#include "draw/FramePieces.h"
#include "draw/QuakeLooks.h"
#include "draw/RasterDrawing.h"
#include "gl/support/GlWindowsTest.h"

namespace {

// Swarms where crosses of every colour pile up, the rest spread over the map,
// dated over 1,000 days in catalogue order (a few quakes a day), magnitudes
// 0.5 to 9 with half of them in tenths (their greens lie half-way between two
// bytes), depths 0 to 40.
std::vector<QuakeRecord> datedCatalogue(int count) {
    uint64_t state = 0x9e3779b97f4a7c15u;
    const auto uniform = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<float>(static_cast<double>(state >> 11) / 9007199254740992.0);
    };
    std::vector<QuakeRecord> quakes(static_cast<size_t>(count));
    CalendarDay day;
    day.setDay(2001, 1, 1);
    for (int i = 0; i < count; ++i) {
        QuakeRecord& quake = quakes[static_cast<size_t>(i)];
        if (i > 0 && static_cast<int64_t>(i) * 1000 / count != static_cast<int64_t>(i - 1) * 1000 / count)
            day.advance(1);
        quake.date = day;
        const int swarm = i % 9;
        if (i % 3 != 0) {
            quake.position = SpacePoint{-5.0f + swarm * 1.1f + uniform() * 0.4f, 3.0f - swarm * 0.6f + uniform() * 0.4f,
                                        uniform() * 40.0f};
        } else {
            quake.position = SpacePoint{uniform() * 16.0f - 8.0f, uniform() * 16.0f - 8.0f, uniform() * 40.0f};
        }
        const double magnitude = 0.5 + uniform() * 8.5;
        quake.magnitude = static_cast<float>(i % 4 < 2 ? std::round(magnitude * 10.0) / 10.0 : magnitude);
        quake.shade = static_cast<float>((8.0 - quake.magnitude) / 5.0);
    }
    return quakes;
}

struct LooksCase {
    const char* what;
    ColourBy colourBy;
    int32_t tailDays;
    bool biggestOnTop, labelsOnTop, cumulative;
};

const LooksCase looksCases[] = {
    {"plain", ColourBy::magnitude, 0, false, false, false},
    {"labels on top", ColourBy::magnitude, 0, false, true, false},
    {"by depth", ColourBy::depth, 0, false, false, false},
    {"by age", ColourBy::age, 0, false, false, false},
    {"a 30-day tail", ColourBy::magnitude, 30, false, false, false},
    {"biggest on top", ColourBy::magnitude, 0, true, false, false},
    {"cumulative", ColourBy::magnitude, 0, false, false, true},
    {"by depth, a 30-day tail, biggest on top", ColourBy::depth, 30, true, false, false},
};

struct ViewCase {
    const char* what;
    float rotationX, rotationY, zoom, minMagnitude;
    float crossSize = 1.0f;
};

const ViewCase viewCases[] = {
    {"start", 0, 0, 1, 0},
    {"dragged, zoomed, magnitude 3", -35.2f, 61.6f, 1.7f, 3},
    {"fitted, crosses grown", -12.0f, 0, 0.4f, 0, 2.5f},
};

class CrossPathsGlTest : public GlWindowsTest {
protected:
    static int windowOf(int view) {
        const int windows[viewCount] = {mainWindow, topDownWindow, southWindow, eastWindow};
        return windows[view];
    }

    // The view's picture, drawn by the viewer's own frame pieces with rasterizer
    // (nullptr: immediate mode), read back whole.
    static std::vector<unsigned char> picture(int view, CrossRasterizer* rasterizer) {
        crossRasterizer = rasterizer;
        glutSetWindow(windowOf(view));
        clearFrame();
        if (view == mainView) {
            drawMainPicture();
        } else {
            drawFixedPicture(view);
        }
        glFinish();
        crossRasterizer = nullptr;
        const int width = viewLayouts[view].width;
        const int height = viewLayouts[view].height;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static size_t differingBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
        return differing;
    }

    // A 300-day window in the middle of the catalogue, so tails and the past
    // have quakes to show.
    void useCatalogue(int count) {
        setQuakes(datedCatalogue(count));
        setCoast({MapPoint{-4.0f, -4.0f, 0}, MapPoint{4.0f, -4.0f, 0}, MapPoint{4.0f, 4.0f, 0},
                  MapPoint{-4.0f, 4.0f, 1}});
        setCities({city(0.0f, 0.0f, "Middle"), city(-3.1f, 2.2f, "Swarm")});
        sceneArrays.depthDivisor = -40.0f;
        timeWindow.firstIndex = count * 4 / 10;
        timeWindow.endIndex = count * 7 / 10;
        timeWindow.windowStart.set(sceneArrays.quakes[timeWindow.firstIndex].date);
        timeWindow.windowEnd.set(sceneArrays.quakes[timeWindow.endIndex - 1].date);
    }
};

TEST_F(CrossPathsGlTest, EveryPathDrawsThePixelsOfImmediateModeUnderEveryLook) {
    useCatalogue(200000);
    for (CrossPath path : {CrossPath::raster, CrossPath::buffers, CrossPath::gl}) {
        DrawingChoice choice;
        choice.forced = true;
        choice.path = path;
        // Five threads, so the shares meet inside the swarms, whatever the count.
        CrossRasterizer rasterizer(5, 0, choice);
        std::vector<std::string> said;
        rasterizer.reportTo([&said](const std::string& line) { said.push_back(line); });
        int pictures = 0;
        for (const LooksCase& looksCase : looksCases) {
            sceneLooks = SceneLooks{};
            sceneLooks.colourBy = looksCase.colourBy;
            sceneLooks.shallowKm = 0.0f;
            sceneLooks.deepKm = 40.0f;
            sceneLooks.tailDays = looksCase.tailDays;
            sceneLooks.biggestOnTop = looksCase.biggestOnTop;
            sceneLooks.labelsOnTop = looksCase.labelsOnTop;
            sceneLooks.cumulative = looksCase.cumulative;
            for (const ViewCase& viewCase : viewCases) {
                viewSettings.rotationX = viewCase.rotationX;
                viewSettings.rotationY = viewCase.rotationY;
                viewSettings.zoom = viewCase.zoom;
                viewSettings.minMagnitude = viewCase.minMagnitude;
                viewSettings.crossSize = viewCase.crossSize;
                for (int view = 0; view < viewCount; ++view) {
                    SCOPED_TRACE(std::string(crossPathName(path)) + ", " + looksCase.what + ", " + viewCase.what +
                                 ", " + viewLayouts[view].title);
                    const std::vector<unsigned char> immediate = picture(view, nullptr);
                    const std::vector<unsigned char> drawn = picture(view, &rasterizer);
                    EXPECT_EQ(differingBytes(immediate, drawn), 0u);
                    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
                    ++pictures;
                }
            }
        }
        EXPECT_EQ(rasterizer.picturesDrawn(), path == CrossPath::raster ? pictures : 0) << crossPathName(path);
        EXPECT_EQ(rasterizer.picturesFromBuffers(), path == CrossPath::buffers ? pictures : 0)
            << crossPathName(path);
        EXPECT_TRUE(said.empty()) << said.front();
    }
}

// A thread that cannot be started, as when the process may have no more.
std::thread refusedStart(std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread");
}

TEST_F(CrossPathsGlTest, AFailedThreadStartOrAllocationLeavesTheCrossesToGl) {
    useCatalogue(50000);
    struct FailureCase {
        const char* what;
        CrossRasterizer::ThreadStart start;
        int framebufferSide;  // what the target says: the window's own, or one whose pictures no memory holds
        const char* said;
    };
    const FailureCase failures[] = {
        {"no thread", refusedStart, 0, "could not start its threads"},
        {"no memory", nullptr, 400000, "no memory for the rasteriser's pictures"},
    };
    for (const FailureCase& failure : failures) {
        SCOPED_TRACE(failure.what);
        CrossRasterizer rasterizer(4, 0, DrawingChoice{}, failure.start);
        std::vector<std::string> said;
        rasterizer.reportTo([&said](const std::string& line) { said.push_back(line); });
        glutSetWindow(mainWindow);
        for (int round = 0; round < 2; ++round) {
            const std::vector<unsigned char> immediate = picture(mainView, nullptr);
            std::vector<unsigned char> drawn;
            if (failure.framebufferSide == 0) {
                drawn = picture(mainView, &rasterizer);
            } else {
                // The frame pieces with a target the rasteriser cannot hold a picture of.
                glutSetWindow(mainWindow);
                clearFrame();
                PictureOptions options;
                options.rasterizer = &rasterizer;
                options.target = DrawingTarget{ContextKind::window, mainWindow, failure.framebufferSide,
                                               failure.framebufferSide};
                drawMainPicture(sceneArrays, viewSettings, timeWindow, options);
                glFinish();
                drawn.resize(immediate.size());
                glReadBuffer(GL_BACK);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(0, 0, viewLayouts[mainView].width, viewLayouts[mainView].height, GL_RGBA,
                             GL_UNSIGNED_BYTE, drawn.data());
            }
            EXPECT_EQ(differingBytes(immediate, drawn), 0u);
        }
        EXPECT_EQ(rasterizer.picturesDrawn(), 0);
        ASSERT_EQ(said.size(), 1u) << "said once, however many pictures";
        EXPECT_NE(said[0].find(failure.said), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("GL draws the crosses"), std::string::npos) << said[0];
    }
}

TEST_F(CrossPathsGlTest, TheReportNamesEachKindOfContextsPathAndTheProbesFigures) {
    useCatalogue(30000);
    DrawingChoice choice;
    choice.report = true;
    CrossRasterizer rasterizer(2, 0, choice);
    std::vector<std::string> said;
    rasterizer.reportTo([&said](const std::string& line) { said.push_back(line); });
    const std::vector<unsigned char> immediate = picture(mainView, nullptr);
    const std::vector<unsigned char> drawn = picture(mainView, &rasterizer);
    picture(topDownView, &rasterizer);
    EXPECT_EQ(differingBytes(immediate, drawn), 0u) << "the probe leaves the picture as it was";
    ASSERT_EQ(said.size(), 1u) << "one kind of context, reported once";
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    EXPECT_EQ(said[0].rfind("drawing: window context, " + renderer + ", ", 0), 0u) << said[0];
    EXPECT_NE(said[0].find(": crosses by the rasteriser (a software renderer); probe: "), std::string::npos)
        << said[0];
    EXPECT_NE(said[0].find(" pixels of 12000 lines GL drew differ from the rules ("), std::string::npos) << said[0];
}

}  // namespace
