// The four real windows and their display routines on Mesa: display mode,
// cameras, the main view's turn, pan and zoom, the matrix discipline, and the
// status band with its texts, read back through feedback mode and glReadPixels.
#include <gtest/gtest.h>

#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>
#include <cstring>

#include "draw/Cameras.h"
#include "draw/SceneDrawing.h"
#include "draw/StatusLine.h"
#include "Windows.h"
#include "gl/support/GlFeedback.h"
#include "gl/support/GlWindowsTest.h"

namespace {

class WindowsGlTest : public GlWindowsTest {
protected:
    // Window x, y (pixels from the lower left) of a scene point seen through
    // view's camera alone, as GLU projects it.
    static void project(int view, double x, double y, double z, double& windowX, double& windowY) {
        const ViewLayout& layout = viewLayouts[view];
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        applyCamera(view);
        GLdouble projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glPopMatrix();
        const GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const GLint viewport[4] = {0, 0, layout.width, layout.height};
        double windowZ = 0.0;
        gluProject(x, y, z, identity, projection, viewport, &windowX, &windowY, &windowZ);
    }

    // One frame of a display routine in feedback mode. Feedback is a state of
    // each window's own context, so the routine's window is made current first.
    static std::vector<FeedbackPrimitive> frameFeedback(int view, void (*display)()) {
        const int windows[viewCount] = {mainWindow, topDownWindow, southWindow, eastWindow};
        glutSetWindow(windows[view]);
        return captureFeedback(display);
    }

    // Centre of the first cross drawn (the middle of its x segment), in window pixels.
    static bool firstCrossCentre(const std::vector<FeedbackPrimitive>& primitives, float& x, float& y) {
        const std::vector<FeedbackPrimitive> lines = linesOf(primitives);
        if (lines.empty()) return false;
        x = (lines[0].vertices[0].x + lines[0].vertices[1].x) / 2.0f;
        y = (lines[0].vertices[0].y + lines[0].vertices[1].y) / 2.0f;
        return true;
    }
};

TEST_F(WindowsGlTest, FourWindowsOfTheirSizesInRgbaDoubleBufferedModeWithDepth) {
    const int windows[viewCount] = {mainWindow, topDownWindow, southWindow, eastWindow};
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        ASSERT_NE(windows[view], 0);
        glutSetWindow(windows[view]);
        EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), viewLayouts[view].width);
        EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), viewLayouts[view].height);
        EXPECT_EQ(glutGet(GLUT_WINDOW_RGBA), 1);
        EXPECT_EQ(glutGet(GLUT_WINDOW_DOUBLEBUFFER), 1);
        EXPECT_GT(glutGet(GLUT_WINDOW_DEPTH_SIZE), 0);
        EXPECT_EQ(glutGet(GLUT_WINDOW_COLORMAP_SIZE), 0);
    }
}

TEST_F(WindowsGlTest, EachViewLooksAtTheOriginWithItsOwnScreenAxes) {
    // Points at the edge of what each view shows of its middle plane land at
    // the window's edge midway: top down +-8.66 in z = 0, south +-13.86 in
    // y = 0, east +-12.12 in x = 0 (half the visible width is tan 30 times the
    // eye's distance). A right-hand point lands at x 150, an upper one at y 150.
    struct Row {
        int view;
        void (*display)();
        float x, y, z;
        float windowX, windowY;
    };
    const float half = std::tan(30.0f * static_cast<float>(M_PI) / 180.0f) / 2.0f;
    const Row rows[] = {
        {topDownView, displayTopDown, 15.0f * half, 0.0f, 0.0f, 150.0f, 100.0f},
        {topDownView, displayTopDown, 0.0f, 15.0f * half, 0.0f, 100.0f, 150.0f},
        {southView, displaySouth, 24.0f * half, 0.0f, 0.0f, 150.0f, 100.0f},
        {southView, displaySouth, 0.0f, 0.0f, 24.0f * half, 100.0f, 150.0f},
        {eastView, displayEast, 0.0f, 21.0f * half, 0.0f, 150.0f, 100.0f},
        {eastView, displayEast, 0.0f, 0.0f, 21.0f * half, 100.0f, 150.0f},
    };
    sceneArrays.depthDivisor = -1.0f;
    viewSettings.depthScale = 1.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << viewLayouts[row.view].title << " (" << row.x << ", " << row.y << ", "
                                        << row.z << ")");
        // The cross's height is depth * 1 / -1, so depth -z puts it at z.
        setQuakes({quake(row.x, row.y, -row.z, 4.0f)});
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_TRUE(firstCrossCentre(frameFeedback(row.view, row.display), x, y));
        EXPECT_NEAR(x, row.windowX, 0.05f);
        EXPECT_NEAR(y, row.windowY, 0.05f);
    }
}

TEST_F(WindowsGlTest, MainViewScalesThenPansThenTurnsAboutYThenXAroundTheCameraTarget) {
    struct Row {
        float rotationX, rotationY, panX, panY, zoom;
        float pointX, pointY;           // a cross at height 0
        double seenX, seenY, seenZ;     // where the transform puts it
    };
    const Row rows[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1.0f, 2.0, 1.0, 0.0},
        {0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f, 1.0f, 4.0, 2.0, 0.0},
        {0.0f, 0.0f, 1.0f, -0.5f, 2.0f, 2.0f, 1.0f, 5.0, 1.5, 0.0},  // scaled first, then moved
        {0.0f, 90.0f, 0.0f, 0.0f, 1.0f, 2.0f, 0.0f, 0.0, 0.0, -2.0},
        {0.0f, 90.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0, 0.0, -1.0},  // the pan swings about the origin
        {90.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 2.0f, 0.0, 0.0, 2.0},
        {90.0f, 90.0f, 0.0f, 0.0f, 1.0f, 2.0f, 0.0f, 0.0, 2.0, 0.0},  // about y first, then x
    };
    sceneArrays.depthDivisor = -1.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "turn " << row.rotationX << "/" << row.rotationY << " pan " << row.panX
                                        << "/" << row.panY << " zoom " << row.zoom);
        viewSettings.rotationX = row.rotationX;
        viewSettings.rotationY = row.rotationY;
        viewSettings.panX = row.panX;
        viewSettings.panY = row.panY;
        viewSettings.zoom = row.zoom;
        setQuakes({quake(row.pointX, row.pointY, 0.0f, 4.0f)});
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_TRUE(firstCrossCentre(frameFeedback(mainView, displayMain), x, y));
        double expectedX = 0.0;
        double expectedY = 0.0;
        project(mainView, row.seenX, row.seenY, row.seenZ, expectedX, expectedY);
        EXPECT_NEAR(x, expectedX, 0.05);
        EXPECT_NEAR(y, expectedY, 0.05);
    }
}

TEST_F(WindowsGlTest, SmallViewsTakeNoTurnPanOrZoom) {
    setQuakes({quake(2.0f, 1.0f, 0.0f, 4.0f)});
    std::vector<FeedbackPrimitive> still[3];
    void (*const displays[3])() = {displayTopDown, displaySouth, displayEast};
    for (int i = 0; i < 3; ++i) still[i] = frameFeedback(topDownView + i, displays[i]);
    viewSettings.rotationX = 30.0f;
    viewSettings.rotationY = 40.0f;
    viewSettings.panX = 1.0f;
    viewSettings.zoom = 2.0f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::vector<FeedbackPrimitive> moved = frameFeedback(topDownView + i, displays[i]);
        ASSERT_EQ(moved.size(), still[i].size());
        for (size_t p = 0; p < moved.size(); ++p) {
            for (size_t v = 0; v < moved[p].vertices.size(); ++v) {
                EXPECT_FLOAT_EQ(moved[p].vertices[v].x, still[i][p].vertices[v].x);
                EXPECT_FLOAT_EQ(moved[p].vertices[v].y, still[i][p].vertices[v].y);
            }
        }
    }
}

TEST_F(WindowsGlTest, EveryFrameLeavesOneIdentityProjectionSelectedAndNoDepthTest) {
    setQuakes({quake(1.0f, 1.0f, 10.0f, 5.0f)});
    setCities({city(0.0f, 0.0f, "A")});
    viewSettings.rotationX = 20.0f;
    viewSettings.zoom = 1.5f;
    const int windows[viewCount] = {mainWindow, topDownWindow, southWindow, eastWindow};
    void (*const displays[viewCount])() = {displayMain, displayTopDown, displaySouth, displayEast};
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        glutSetWindow(windows[view == 0 ? 1 : 0]);  // another window current: the routine selects its own
        displays[view]();
        EXPECT_EQ(glutGetWindow(), windows[view]);
        GLint mode = 0;
        GLint depth = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        EXPECT_EQ(mode, GL_PROJECTION);
        EXPECT_EQ(depth, 1);
        GLdouble projection[16];
        GLdouble modelView[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        for (int i = 0; i < 16; ++i) {
            const double identity = i % 5 == 0 ? 1.0 : 0.0;
            EXPECT_EQ(projection[i], identity);
            EXPECT_EQ(modelView[i], identity);
        }
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(WindowsGlTest, EachPictureLeavesTheProjectionStackAsItFoundIt) {
    // Drawn on top of a matrix of the caller's own (as offscreen rendering may
    // keep one), a picture pops everything it pushed and changes that matrix in
    // no element.
    setQuakes({quake(1.0f, 1.0f, 10.0f, 5.0f)});
    setCities({city(0.0f, 0.0f, "A")});
    const int windows[viewCount] = {mainWindow, topDownWindow, southWindow, eastWindow};
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        glutSetWindow(windows[view]);
        beginFrame();
        glOrtho(-2.0, 3.0, -4.0, 5.0, -6.0, 7.0);
        GLdouble before[16];
        glGetDoublev(GL_PROJECTION_MATRIX, before);
        if (view == mainView) {
            drawMainPicture();
        } else {
            drawFixedPicture(view);
        }
        GLint depth = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        GLdouble after[16];
        glGetDoublev(GL_PROJECTION_MATRIX, after);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << "element " << i;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glFinish();
    }
}

TEST_F(WindowsGlTest, MainFrameEndsWithTheBlackBandAndTheTwoRedTextsAtTheFoot) {
    setQuakes({quake(1.0f, 1.0f, 10.0f, 5.0f), quake(2.0f, 2.0f, 10.0f, 5.0f)});
    timeWindow.windowStart.setDay(1995, 3, 7);
    timeWindow.windowEnd.setDay(1995, 4, 6);
    viewSettings.minMagnitude = 5.0f;
    // The user's view moves the scene, never the status line.
    viewSettings.rotationX = 25.0f;
    viewSettings.panY = 2.0f;
    viewSettings.zoom = 0.4f;
    const std::vector<FeedbackPrimitive> primitives = frameFeedback(mainView, displayMain);

    // The scene first, then the band, then the texts.
    size_t firstBand = primitives.size();
    for (size_t i = 0; i < primitives.size(); ++i) {
        if (primitives[i].token == GL_POLYGON_TOKEN) {
            firstBand = i;
            break;
        }
    }
    ASSERT_EQ(firstBand, 6u) << "two crosses of three segments before the band";

    // The band: black, across the whole width, its top 5.4 per cent up.
    const std::vector<FeedbackPrimitive> band = polygonsOf(primitives);
    ASSERT_FALSE(band.empty());
    float top = 0.0f;
    float area = 0.0f;
    for (const FeedbackPrimitive& polygon : band) {
        for (size_t v = 0; v < polygon.vertices.size(); ++v) {
            const FeedbackVertex& a = polygon.vertices[v];
            const FeedbackVertex& b = polygon.vertices[(v + 1) % polygon.vertices.size()];
            area += (a.x * b.y - b.x * a.y) / 2.0f;
            top = std::max(top, a.y);
            EXPECT_EQ(a.red + a.green + a.blue, 0.0f);
        }
    }
    EXPECT_NEAR(top, 0.054f * 650.0f, 0.5f);
    EXPECT_NEAR(std::fabs(area), 650.0f * top, 1.0f) << "clipped to the window, it covers the whole foot";

    // The texts: "Magnitude >= 5" from 2.8 per cent of the width, the dates
    // from 66.4 per cent, both 2.5 per cent up, red, in Helvetica 18.
    const std::vector<FeedbackPrimitive> bitmaps = bitmapsOf(primitives);
    const char* magnitudeText = "Magnitude >= 5";
    const char* dateText = "1995/03/07 - 1995/04/06";
    const size_t magnitudeLength = std::strlen(magnitudeText);
    ASSERT_EQ(bitmaps.size(), magnitudeLength + std::strlen(dateText));
    double x = 0.0;
    double y = 0.0;
    project(mainView, -7.2, -8.7, 0.0, x, y);
    EXPECT_NEAR(bitmaps[0].vertices[0].x, x, 0.01);
    EXPECT_NEAR(bitmaps[0].vertices[0].y, y, 0.01);
    EXPECT_NEAR(x, 0.028 * 650.0, 0.5);
    EXPECT_NEAR(y, 0.025 * 650.0, 0.5);
    project(mainView, 2.5, -8.7, 0.0, x, y);
    EXPECT_NEAR(bitmaps[magnitudeLength].vertices[0].x, x, 0.01);
    EXPECT_NEAR(bitmaps[magnitudeLength].vertices[0].y, y, 0.01);
    EXPECT_NEAR(x, 0.664 * 650.0, 0.5);
    for (const FeedbackPrimitive& bitmap : bitmaps) {
        EXPECT_FLOAT_EQ(bitmap.vertices[0].red, 1.0f);
        EXPECT_FLOAT_EQ(bitmap.vertices[0].green + bitmap.vertices[0].blue, 0.0f);
    }
    expectTextInFont(bitmaps, 0, GLUT_BITMAP_HELVETICA_18, magnitudeText);
    expectTextInFont(bitmaps, magnitudeLength, GLUT_BITMAP_HELVETICA_18, dateText);
}

TEST_F(WindowsGlTest, StatusBandHidesTheSceneBehindItAndTheFrameStartsBlack) {
    // A coast line across the main window at y = -9, inside the band, and one
    // at y = -7, above it. The frame's steps up to the swap, then the back buffer.
    setCoast({MapPoint{-12.0f, -9.0f, 0}, MapPoint{12.0f, -9.0f, 1}, MapPoint{-12.0f, -7.0f, 0},
              MapPoint{12.0f, -7.0f, 1}});
    glutSetWindow(mainWindow);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    beginFrame();
    glPushMatrix();
    applyCamera(mainView);
    drawScene();
    drawStatusLine();
    glFinish();
    glReadBuffer(GL_BACK);
    const auto whiteAt = [](double windowX, double windowY) {
        unsigned char rgb[3] = {0, 0, 0};
        glReadPixels(static_cast<GLint>(windowX), static_cast<GLint>(windowY), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
    };
    const auto blackAt = [](double windowX, double windowY) {
        unsigned char rgb[3] = {1, 1, 1};
        glReadPixels(static_cast<GLint>(windowX), static_cast<GLint>(windowY), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
    };
    double x = 0.0;
    double y = 0.0;
    project(mainView, 0.0, -7.0, 0.0, x, y);
    EXPECT_TRUE(whiteAt(x, y)) << "the line above the band shows";
    project(mainView, 0.0, -9.0, 0.0, x, y);
    EXPECT_LT(y, 0.054 * 650.0);
    EXPECT_TRUE(blackAt(x, y)) << "the line behind the band is covered";
    EXPECT_TRUE(blackAt(300.0, 400.0)) << "the clear colour is black";
    glPopMatrix();
}

}  // namespace
