// A movie frame whose crosses are rasterised against the same frame drawn in
// one immediate-mode pass, in the movie's own offscreen context (an EGL
// pbuffer): pixel for pixel, for every layout, the four views side by side in
// their scissor boxes among them, and poses that throw crosses over the views'
// edges. On a Mesa whose own lines are not the rules, the one pass is the
// rules' on one thread (referenceDrawer).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "draw/Cameras.h"
#include "draw/CrossProbe.h"
#include "draw/FramePieces.h"
#include "draw/QuakeLooks.h"
#include "draw/RasterDrawing.h"
#include "movie/MoviePlan.h"
#include "movie/OffscreenContext.h"
#include "scene/PrepareScene.h"

namespace {

struct FrameCase {
    const char* what;
    MovieLayout layout;
    float rotationX, rotationY, zoom, panX, minMagnitude;
    float orbitDegrees;
};

const FrameCase frameCases[] = {
    {"main view", MovieLayout::mainView, 0, 0, 1, 0, 0, 0},
    {"main view zoomed past its edges, orbited", MovieLayout::mainView, -30, 12, 2.6f, 0.4f, 0, 35},
    {"top-down view alone", MovieLayout::topDownView, 0, 0, 1, 0, 0, 0},
    {"south view alone, magnitude 3", MovieLayout::southView, 0, 0, 1, 0, 3, 0},
    {"four views", MovieLayout::allViews, 0, 0, 1, 0, 0, 0},
    {"four views, main zoomed past its edges", MovieLayout::allViews, 20, -15, 3.1f, -0.6f, 0, 0},
};

std::vector<uint8_t> drawnFrame(OffscreenContext& context, const FrameCase& state, const PreparedScene& prepared,
                                const TimeWindow& window, CrossRasterizer* rasterizer) {
    View view = startUpView;
    view.rotationX = state.rotationX;
    view.rotationY = state.rotationY;
    view.zoom = state.zoom;
    view.panX = state.panX;
    view.minMagnitude = state.minMagnitude;
    MovieLooks looks;
    looks.path.orbitDegrees = state.orbitDegrees;
    drawMovieFrame(state.layout, PictureSize{650, 650}, prepared.scene, view, window, looks, 1, 2, rasterizer);
    context.finishDrawing();
    std::vector<uint8_t> rgba(static_cast<size_t>(context.width()) * context.height() * 4);
    context.readPicture(rgba.data());
    return rgba;
}

// What a rasterised frame is held against: GL's one immediate-mode pass where
// GL's own lines are the rules (Mesa 22.3, whose probe finds no pixel
// differing), else (another Mesa) the frame rasterised by the rules on the
// calling thread alone, one share, so the shares, their meeting inside the
// swarms and their laying over each other are still checked. nullptr: GL. The
// probe is given the context's own size: the window positions, and with them
// the roundings, are counted from its top.
CrossRasterizer* referenceDrawer(CrossRasterizer& oneThread, const OffscreenContext& context) {
    glViewport(0, 0, 650, 650);
    clearFrame();
    applyCamera(mainView);
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const int viewport[4] = {0, 0, 650, 650};
    const ProbeFigures figures = probeCurrentContext(
        rasterViewOf(projection, viewport, context.width(), context.height(), rulesSideClipping));
    return figures.differingClipped == 0 ? nullptr : &oneThread;
}

TEST(MovieRaster, RasterisedFramesAreThePixelsOfOnePass) {
    // The bundled catalogue, all 40 years in one window: crosses over crosses
    // wherever the faults run.
    SceneStore store;
    PreparedScene prepared;
    const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";
    const std::string landscape = data + "landscape.txt", quakes = data + "quakes.txt", cities = data + "cities.txt";
    ASSERT_EQ(prepareScene({landscape.c_str(), quakes.c_str(), cities.c_str()}, store, prepared), SceneOutcome::ready);
    TimeWindow window = prepared.window;
    window.endIndex = prepared.scene.quakeCount;

    for (const FrameCase& state : frameCases) {
        SCOPED_TRACE(state.what);
        const PictureSize size = layoutSize(state.layout, PictureSize{650, 650});
        OffscreenContext context(size.width, size.height);
        // Three threads, so the shares meet inside the swarms; every picture
        // rasterised, however few its crosses.
        CrossRasterizer rasterizer(3, 0);
        CrossRasterizer oneThread(1, std::numeric_limits<int>::max());
        const std::vector<uint8_t> onePass =
            drawnFrame(context, state, prepared, window, referenceDrawer(oneThread, context));
        const std::vector<uint8_t> rasterised = drawnFrame(context, state, prepared, window, &rasterizer);
        size_t differing = 0;
        for (size_t i = 0; i < onePass.size(); i += 4) {
            differing += onePass[i] != rasterised[i] || onePass[i + 1] != rasterised[i + 1] ||
                         onePass[i + 2] != rasterised[i + 2];
        }
        EXPECT_EQ(differing, 0u) << "of " << onePass.size() / 4 << " pixels";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(rasterizer.picturesDrawn(), state.layout == MovieLayout::allViews ? viewCount : 1)
            << "every view's crosses rasterised";
    }
}

// Frames under the looks, through the rasteriser and the vertex buffers,
// against the same frames in immediate mode: a window in the middle of the
// bundled catalogue, so the tail and the cumulative past have quakes to show.
TEST(MovieRaster, LookedFramesThroughEachPathAreThePixelsOfImmediateMode) {
    SceneStore store;
    PreparedScene prepared;
    const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";
    const std::string landscape = data + "landscape.txt", quakes = data + "quakes.txt", cities = data + "cities.txt";
    ASSERT_EQ(prepareScene({landscape.c_str(), quakes.c_str(), cities.c_str()}, store, prepared), SceneOutcome::ready);
    const int count = prepared.scene.quakeCount;
    TimeWindow window = prepared.window;
    window.firstIndex = count * 4 / 10;
    window.endIndex = count * 6 / 10;
    window.windowStart.set(prepared.scene.quakes[window.firstIndex].date);
    window.windowEnd.set(prepared.scene.quakes[window.endIndex - 1].date);

    struct LooksCase {
        const char* what;
        ColourBy colourBy;
        int32_t tailDays;
        bool biggestOnTop, labelsOnTop, cumulative;
    };
    const LooksCase looksCases[] = {
        {"by depth, a 30-day tail, biggest on top", ColourBy::depth, 30, true, false, false},
        {"by age, labels on top", ColourBy::age, 0, false, true, false},
        {"cumulative, a 90-day tail", ColourBy::magnitude, 90, false, false, true},
    };
    // Under the readable map's looks the lines thicken with the frame: 2 pixels
    // at 1080 rows, 3 at 1620 (a tall frame).
    struct FrameShape {
        const char* what;
        MovieLayout layout;
        PictureSize size;
        bool readable;
    };
    const FrameShape shapes[] = {
        {"main view, ", MovieLayout::mainView, {650, 650}, false},
        {"four views, ", MovieLayout::allViews, {650, 650}, false},
        {"1920 x 1080, lines 2 pixels wide, ", MovieLayout::mainView, {1920, 1080}, true},
        {"900 x 1620, lines 3 pixels wide, ", MovieLayout::mainView, {900, 1620}, true},
    };
    for (const FrameShape& shape : shapes) {
        const MovieLayout layout = shape.layout;
        const PictureSize size = layoutSize(layout, shape.size);
        OffscreenContext context(size.width, size.height);
        CrossRasterizer oneThread(1, std::numeric_limits<int>::max());
        CrossRasterizer* const reference = referenceDrawer(oneThread, context);
        // Vertex buffers draw by GL's own rules: held against GL where those are the rules.
        for (CrossPath path : {CrossPath::raster, CrossPath::buffers}) {
            if (path == CrossPath::buffers && reference != nullptr) continue;
            CrossRasterizer rasterizer(3, 0, DrawingChoice{true, path, false});
            for (const LooksCase& looksCase : looksCases) {
                SCOPED_TRACE(std::string(shape.what) + crossPathName(path) + ", " + looksCase.what);
                MovieLooks looks;
                looks.map.readable = shape.readable;
                looks.scene.colourBy = looksCase.colourBy;
                catalogueDepthRange(prepared.scene.quakes, count, looks.scene);
                looks.scene.tailDays = looksCase.tailDays;
                looks.scene.biggestOnTop = looksCase.biggestOnTop;
                looks.scene.labelsOnTop = looksCase.labelsOnTop;
                looks.scene.cumulative = looksCase.cumulative;
                looks.path.orbitDegrees = 20.0f;
                const auto frame = [&](CrossRasterizer* drawer) {
                    drawMovieFrame(layout, shape.size, prepared.scene, startUpView, window, looks, 1, 2, drawer);
                    context.finishDrawing();
                    std::vector<uint8_t> rgba(static_cast<size_t>(context.width()) * context.height() * 4);
                    context.readPicture(rgba.data());
                    return rgba;
                };
                const std::vector<uint8_t> immediate = frame(reference);
                const std::vector<uint8_t> drawn = frame(&rasterizer);
                size_t differing = 0;
                for (size_t i = 0; i < immediate.size(); ++i) differing += immediate[i] != drawn[i];
                EXPECT_EQ(differing, 0u);
                EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            }
            const int64_t pictures = static_cast<int64_t>(std::size(looksCases)) *
                                     (layout == MovieLayout::allViews ? viewCount : 1);
            EXPECT_EQ(path == CrossPath::raster ? rasterizer.picturesDrawn() : rasterizer.picturesFromBuffers(),
                      pictures);
        }
    }
}

}  // namespace
