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

}  // namespace
