// The kept pictures in the real windows on Mesa: a kept picture comes back
// pixel for pixel, the display routines show it while their state holds, and
// draw the scene again when the state changes or the cache is switched off.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <vector>

#include "draw/Cameras.h"
#include "draw/PictureCache.h"
#include "Windows.h"
#include "gl/support/GlWindowsTest.h"

namespace {

class PictureCacheGlTest : public GlWindowsTest {
protected:
    void SetUp() override {
        GlWindowsTest::SetUp();
        setScene();
    }

    void setScene() {
        setQuakes({quake(1.0f, 1.0f, 10.0f, 5.0f), quake(-2.0f, 2.0f, 30.0f, 8.0f)});
        setCoast({MapPoint{-4.0f, -4.0f, 0}, MapPoint{4.0f, -4.0f, 0}, MapPoint{4.0f, 4.0f, 0},
                  MapPoint{-4.0f, 4.0f, 1}});
        setCities({city(0.0f, 0.0f, "Middle")});
        timeWindow.windowStart.setDay(1995, 3, 7);
        timeWindow.windowEnd.setDay(1995, 4, 6);
    }

    static int windowOf(int view) {
        const int windows[viewCount] = {mainWindow, topDownWindow, southWindow, eastWindow};
        return windows[view];
    }

    static std::vector<unsigned char> readBuffer(GLenum buffer, int view) {
        glFinish();
        const int width = viewLayouts[view].width;
        const int height = viewLayouts[view].height;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
        glReadBuffer(buffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glReadBuffer(GL_BACK);
        return pixels;
    }

    static PictureState stateOf(int view) {
        const int viewport[4] = {0, 0, viewLayouts[view].width, viewLayouts[view].height};
        return view == mainView ? mainPictureState(viewSettings, timeWindow, viewport[2], viewport[3], viewport)
                                : fixedPictureState(viewSettings, timeWindow, viewport[2], viewport[3], viewport);
    }

    // One frame of the view's display routine over a back buffer cleared to
    // blue, so a routine that put no picture there would leave the blue. Mesa
    // keeps the back buffer's pixels across the swap, so the picture just
    // shown is read there.
    static void display(int view) {
        glutSetWindow(windowOf(view));
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        void (*const displays[viewCount])() = {displayMain, displayTopDown, displaySouth, displayEast};
        displays[view]();
    }
};

TEST_F(PictureCacheGlTest, AKeptPictureComesBackPixelForPixel) {
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        glutSetWindow(windowOf(view));
        beginFrame();
        if (view == mainView) {
            drawMainPicture();
        } else {
            drawFixedPicture(view);
        }
        const std::vector<unsigned char> drawn = readBuffer(GL_BACK, view);
        KeptPicture& kept = keptPictures.windows[view];
        keepPicture(kept, stateOf(view));
        ASSERT_TRUE(kept.kept);

        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        showKeptPicture(kept);
        EXPECT_TRUE(readBuffer(GL_BACK, view) == drawn);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(PictureCacheGlTest, DisplayShowsTheKeptPictureUntilItsStateChanges) {
    // A change to the scene arrays is no change of state (they never change
    // after start-up), so the routine keeps showing the picture it kept: that
    // shows it did not draw. A change of state, or the cache switched off,
    // draws the scene as it now is.
    for (int view = 0; view < viewCount; ++view) {
        SCOPED_TRACE(viewLayouts[view].title);
        GlWindowsTest::SetUp();
        setScene();
        display(view);
        const std::vector<unsigned char> first = readBuffer(GL_BACK, view);
        ASSERT_TRUE(keptPictures.windows[view].kept);

        setCoast({});
        display(view);
        EXPECT_TRUE(readBuffer(GL_BACK, view) == first) << "the kept picture";

        viewSettings.minMagnitude = 6.0f;  // hides the magnitude 5 cross in every window
        display(view);
        const std::vector<unsigned char> changed = readBuffer(GL_BACK, view);
        EXPECT_FALSE(changed == first) << "drawn again for the new state";
        EXPECT_TRUE(sameState(keptPictures.windows[view].state, stateOf(view)));

        keptPictures.redrawEveryFrame = true;
        setCities({});
        display(view);
        EXPECT_FALSE(readBuffer(GL_BACK, view) == changed) << "drawn again, without the city";
    }
}

}  // namespace
