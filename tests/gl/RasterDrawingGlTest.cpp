// The crosses rasterised on several threads give the very pixels of the one
// immediate-mode pass, in every window, on catalogues dense enough that
// crosses cover each other, through a table of the states the controls reach.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "Windows.h"
#include "draw/Cameras.h"
#include "draw/FramePieces.h"
#include "draw/RasterDrawing.h"
#include "gl/support/GlWindowsTest.h"

namespace {

// Half the quakes in a dozen tight swarms, where thousands of crosses of
// every colour overlap and only the last drawn may show, the rest spread over
// the map; depths 0 to 40, magnitudes 0.5 to 9 (shades from 1.5 to -0.2), half
// of them in tenths as catalogues give them: at 3.5, 4.5, ... the green of a
// cross lies half-way between two bytes, and rounds by its place on the screen.
std::vector<QuakeRecord> denseCatalogue(int count) {
    uint64_t state = 0x2545f4914f6cdd1du;
    const auto uniform = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<float>(static_cast<double>(state >> 11) / 9007199254740992.0);
    };
    std::vector<QuakeRecord> quakes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        QuakeRecord& quake = quakes[static_cast<size_t>(i)];
        if (i % 2 == 0) {
            const int swarm = (i / 2) % 12;
            quake.position = SpacePoint{-5.0f + swarm * 0.9f + uniform() * 0.3f, 3.0f - swarm * 0.5f + uniform() * 0.3f,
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

struct ViewState {
    const char* what;
    float rotationX, rotationY, panX, panY, zoom, depthScale, minMagnitude;
    double firstShare, endShare;  // the time window as shares of the catalogue
    float crossSize = 1.0f;
};

const ViewState states[] = {
    {"start", 0, 0, 0, 0, 1, 8, 0, 0, -1},
    {"zoomed in", 0, 0, 0, 0, 2.4f, 8, 0, 0, -1},
    {"zoomed out and panned", 0, 0, 1.25f, -0.75f, 0.37f, 8, 0, 0, -1},
    {"dragged", -35.2f, 61.6f, 0, 0, 1, 8, 0, 0, -1},
    {"turned edge on", 90.0f, -180.4f, 0.5f, 0, 1.21f, 8, 0, 0, -1},
    {"depth flattened", 12.0f, 0, 0, 0, 1, 0.2f, 0, 0, -1},
    {"depth exaggerated", 0, 20.0f, 0, 0, 1, 23.0f, 0, 0, -1},
    {"magnitude 5 and above", 0, 0, 0, 0, 1, 8, 5, 0, -1},
    {"a time window", 0, 0, 0, 0, 1, 8, 0, 0.3, 0.55},
    {"a time window, magnitude 3, dragged", 20.4f, -8.0f, 0, 0, 1.5f, 11.0f, 3, 0.6, 1.0},
    // Fitted to a larger scene: zoomed out, the crosses grown to keep their size on screen.
    {"fitted, crosses grown", -10.0f, 0, 0.3f, 0.2f, 0.3f, 4.0f, 0, 0, -1, 1.0f / 0.3f},
};

class RasterDrawingGlTest : public GlWindowsTest, public ::testing::WithParamInterface<int> {
protected:
    static int windowOf(int view) {
        const int windows[viewCount] = {mainWindow, topDownWindow, southWindow, eastWindow};
        return windows[view];
    }

    static std::vector<unsigned char> picture(int view) {
        glutSetWindow(windowOf(view));
        clearFrame();
        if (view == mainView) {
            drawMainPicture();
        } else {
            drawFixedPicture(view);
        }
        glFinish();
        const int width = viewLayouts[view].width;
        const int height = viewLayouts[view].height;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static void apply(const ViewState& state, int quakeCount) {
        viewSettings.rotationX = state.rotationX;
        viewSettings.rotationY = state.rotationY;
        viewSettings.panX = state.panX;
        viewSettings.panY = state.panY;
        viewSettings.zoom = state.zoom;
        viewSettings.depthScale = state.depthScale;
        viewSettings.minMagnitude = state.minMagnitude;
        viewSettings.crossSize = state.crossSize;
        timeWindow.firstIndex = static_cast<int>(state.firstShare * quakeCount);
        timeWindow.endIndex = state.endShare < 0 ? quakeCount - 1 : static_cast<int>(state.endShare * quakeCount);
    }
};

TEST_P(RasterDrawingGlTest, RasterisedCrossesAreThePixelsOfOnePass) {
    const int quakeCount = GetParam();
    setQuakes(denseCatalogue(quakeCount));
    setCoast({MapPoint{-4.0f, -4.0f, 0}, MapPoint{4.0f, -4.0f, 0}, MapPoint{4.0f, 4.0f, 0}, MapPoint{-4.0f, 4.0f, 1}});
    setCities({city(0.0f, 0.0f, "Middle"), city(-3.1f, 2.2f, "Swarm")});
    sceneArrays.depthDivisor = -40.0f;
    // Seven threads, whatever the machine, and whatever the catalogue's size: the
    // shares of the chunks fall inside swarms.
    CrossRasterizer rasterizer(7, 0);
    for (const ViewState& state : states) {
        apply(state, quakeCount);
        for (int view = 0; view < viewCount; ++view) {
            SCOPED_TRACE(std::string(state.what) + ", " + viewLayouts[view].title);
            crossRasterizer = nullptr;
            const std::vector<unsigned char> onePass = picture(view);
            crossRasterizer = &rasterizer;
            const std::vector<unsigned char> rasterised = picture(view);
            crossRasterizer = nullptr;
            size_t differing = 0;
            for (size_t i = 0; i < onePass.size(); ++i) differing += onePass[i] != rasterised[i];
            EXPECT_EQ(differing, 0u);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
    EXPECT_EQ(rasterizer.picturesDrawn(), static_cast<int64_t>(std::size(states)) * viewCount)
        << "every picture rasterised";
}

INSTANTIATE_TEST_SUITE_P(Catalogues, RasterDrawingGlTest, ::testing::Values(100000, 1000000));


// Single lines, drawn by GL and by the rasteriser alone, on a grid of 1/512
// pixel where window coordinates are exact: ends on pixel centres and pixel
// edges and on halves of the 1/256 snap, which is where the diamond-exit rule
// and the rounding decide, with lines running off the viewport's left and top
// sides, short and long. Each line has a colour of its own, so the pixels show
// which line covers which.
const int lineWidths[] = {1, 2, 3, 4, 7};

class LineRulesGlTest : public GlWindowsTest {
protected:
    // The widths are set per table row; the next test starts from GL's own.
    void TearDown() override {
        glLineWidth(1.0f);
        GlWindowsTest::TearDown();
    }

    // The lines (x1, y1, x2, y2 each, in a projection of window coordinates)
    // drawn by GL and by the rules, each in a colour of its own: how many pixels
    // GL drew, how many differ, and whether the rules covered every line.
    struct LinePixels {
        size_t lit = 0, differing = 0;
        bool covered = true;
    };
    static LinePixels drawnBothWays(const std::vector<float>& ends, const float projection[16], const RasterView& view,
                                    int width, int height) {
        const int lineCount = static_cast<int>(ends.size() / 4);
        const auto colourOf = [](int i) { return 0xff000000u | static_cast<uint32_t>(i + 1); };
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_LINES);
        for (int i = 0; i < lineCount; ++i) {
            const uint32_t colour = colourOf(i);
            glColor3f((colour & 0xffu) / 255.0f, ((colour >> 8) & 0xffu) / 255.0f, 0.0f);
            glVertex2f(ends[4 * i], ends[4 * i + 1]);
            glVertex2f(ends[4 * i + 2], ends[4 * i + 3]);
        }
        glEnd();
        std::vector<uint32_t> drawn(static_cast<size_t>(width) * height);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
        std::vector<uint32_t> rasterised(drawn.size(), 0u);
        LinePixels pixels;
        for (int i = 0; i < lineCount; ++i) {
            LineSetup line;
            ColourPlanes planes;
            const float* e = &ends[4 * i];
            if (!setUpLine(view, clipPointOf(projection, e[0], e[1], 0.0f), clipPointOf(projection, e[2], e[3], 0.0f),
                           0.0f, line, planes, pixels.covered)) {
                continue;
            }
            line.rgba = colourOf(i);
            rasterizeLine(line, nullptr, width, height, false, rasterised.data());
        }
        for (size_t p = 0; p < drawn.size(); ++p) {
            pixels.differing += (drawn[p] & 0xffffu) != (rasterised[p] & 0xffffu);
            pixels.lit += (drawn[p] & 0xffffu) != 0;
        }
        return pixels;
    }
};

TEST_F(LineRulesGlTest, LinesOnAnExactGridCoverThePixelsGlCovers) {
    glutSetWindow(mainWindow);
    const int size = 256;
    const int viewport[4] = {0, 0, size, size};
    glViewport(0, 0, size, size);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, size, 0.0, size, -1.0, 1.0);
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const int width = viewLayouts[mainView].width;
    const int height = viewLayouts[mainView].height;
    // The frame pieces' widths: one pixel, and from 1080 rows one more for every 540.
    for (int lineWidth : lineWidths) {
        SCOPED_TRACE("lines " + std::to_string(lineWidth) + " pixels wide");
        glLineWidth(static_cast<float>(lineWidth));
        RasterView view = rasterViewOf(projection, viewport, width, height, SideClipping::clipped, lineWidth);
        CrossRasterizer rasterizer(1, 0);
        const CrossRasterizer::ContextRules rules = rasterizer.rulesOfCurrentContext(view);
        ASSERT_TRUE(rules.reproduced) << "llvmpipe's lines, as the probe finds them";
        EXPECT_EQ(rules.sides, rulesSideClipping);
        view.sides = rules.sides;

        uint64_t state = 0x853c49e6748fea9bu;
        const auto below = [&state](int n) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
        };
        // A coordinate in 1/512 pixel, now and then moved onto a pixel centre, a
        // pixel edge or an odd 1/512.
        const auto onGrid = [&](int k) {
            switch (below(6)) {
            case 0:
            case 1: return (k / 512) * 512 + 256;
            case 2: return (k / 512) * 512;
            case 3: return (k / 2) * 2 + 1;
            default: return k;
            }
        };
        for (int reach : {12, 200}) {
            SCOPED_TRACE("lines up to " + std::to_string(reach) + " pixels");
            std::vector<float> ends;
            const int lineCount = 20000;
            for (int i = 0; i < lineCount; ++i) {
                const int x = onGrid(-6 * 512 + below(26 * 512)), y = onGrid(-6 * 512 + below(26 * 512));
                const int x2 = onGrid(x + below(2 * reach * 512) - reach * 512);
                const int y2 = onGrid(below(8) == 0 ? y : y + below(2 * reach * 512) - reach * 512);
                ends.insert(ends.end(), {x / 512.0f, y / 512.0f, x2 / 512.0f, y2 / 512.0f});
            }
            const LinePixels pixels = drawnBothWays(ends, projection, view, width, height);
            ASSERT_TRUE(pixels.covered);
            EXPECT_EQ(pixels.differing, 0u) << "of " << pixels.lit << " pixels GL drew";
        }
    }
}

// Lines lying along pixel edges, vertical and horizontal, each with its ends on
// every eighth of a pixel: there the diamond-exit rule's crossing test meets its
// bounds exactly (its y-major end test counts a crossing of 0, its x-major one
// does not), which the grid above draws too seldom to show.
TEST_F(LineRulesGlTest, LinesAlongPixelEdgesCoverThePixelsGlCovers) {
    glutSetWindow(mainWindow);
    const int size = 256;
    const int viewport[4] = {0, 0, size, size};
    glViewport(0, 0, size, size);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, size, 0.0, size, -1.0, 1.0);
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const int width = viewLayouts[mainView].width;
    const int height = viewLayouts[mainView].height;
    for (int lineWidth : lineWidths) {
        glLineWidth(static_cast<float>(lineWidth));
        const RasterView view = rasterViewOf(projection, viewport, width, height, SideClipping::clipped, lineWidth);
        for (bool vertical : {true, false}) {
            SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") + ", " + std::to_string(lineWidth) +
                         " pixels wide");
            std::vector<float> ends;
            for (int i = 0; i < 240; ++i) {
                const float across = static_cast<float>(8 + (i % 120) * 2);
                const float from = 20.0f + static_cast<float>(i % 8) / 8.0f + (i >= 120 ? 100.0f : 0.0f);
                const float to = from + (i % 2 == 0 ? 30.5f : -10.25f) + static_cast<float>(i % 5) / 8.0f;
                if (vertical) {
                    ends.insert(ends.end(), {across, from, across, to});
                } else {
                    ends.insert(ends.end(), {from, across, to, across});
                }
            }
            const LinePixels pixels = drawnBothWays(ends, projection, view, width, height);
            ASSERT_TRUE(pixels.covered);
            EXPECT_GT(pixels.lit, 0u);
            EXPECT_EQ(pixels.differing, 0u) << "of " << pixels.lit << " pixels GL drew";
        }
    }
}

}  // namespace
