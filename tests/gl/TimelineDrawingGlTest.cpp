// The timeline's picture drawn in a real Mesa context: the dots where the plot puts
// them in their cross colours, the window's days shaded and no others, the panel's
// text drawn, the projection stack left as found; and the band's note in the main
// window's picture between its two texts.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Windows.h"
#include "draw/BandNote.h"
#include "draw/TimelineDrawing.h"
#include "gl/support/GlWindowsTest.h"
#include "scene/TimeWindowMoves.h"

namespace {

class TimelineDrawingGlTest : public GlWindowsTest {
protected:
    static QuakeRecord quakeOn(int month, int day, float magnitude) {
        QuakeRecord record = quake(0.0f, 0.0f, 5.0f, magnitude);
        record.date.setDay(2001, month, day);
        return record;
    }

    // The back buffer's pixels of the bottom width x height, RGB rows from the bottom.
    static std::vector<unsigned char> readPixels(int width, int height) {
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(TimelineDrawingGlTest, DotsShadingAndPanelLandWhereThePlotSays) {
    // Fifty days of quakes from magnitude 2 to 7, which the axes span. The count's line
    // climbs a sixth of the plot at each quake's column; the dots checked lie clear of it.
    setQuakes({quakeOn(1, 1, 2.0f), quakeOn(1, 5, 6.5f), quakeOn(1, 11, 4.0f), quakeOn(1, 25, 7.0f),
               quakeOn(2, 9, 3.0f), quakeOn(2, 20, 3.0f)});
    TimeWindow window;
    resetWindow(window, sceneArrays.quakes, 6);
    CalendarDay day;
    day.setDay(2001, 1, 11);
    ASSERT_TRUE(jumpToDay(window, sceneArrays.quakes, 6, day, 5));  // 11 to 16 January

    glutSetWindow(mainWindow);
    glViewport(0, 0, timelineStartWidth, timelineStartHeight);
    clearFrame();
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthBefore);
    const TimelineCatalogue catalogue = timelineCatalogue(sceneArrays, SceneLooks{}, 650, 200);
    drawTimeline(catalogue, sceneArrays, window, 0.0f);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    const std::vector<unsigned char> pixels = readPixels(650, 200);
    const auto at = [&](int x, int y) {
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * 650 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };

    const TimelineLayout& layout = catalogue.layout;
    const TimelineAxes& axes = catalogue.axes;
    const auto dotAt = [&](int index) {
        const QuakeRecord& record = sceneArrays.quakes[index];
        return std::pair<int, int>{layout.plot.left + timelineColumn(layout, axes, quakeDayValue(record)),
                                   layout.plot.bottom + timelineRow(layout, axes, record.magnitude)};
    };
    const auto greenOf = [&](int index) {
        return static_cast<int>(std::lround(magnitudeColour(sceneArrays.quakes[index].shade).green * 255.0f));
    };
    // Magnitude 3 on 9 February, outside the window: its yellow, one pixel.
    const auto [x4, y4] = dotAt(4);
    EXPECT_EQ(at(x4, y4), (std::vector<int>{255, greenOf(4), 0}));
    EXPECT_EQ(at(x4, y4 + 1), (std::vector<int>{0, 0, 0}));
    // Magnitude 6.5 on 5 January: three by three in its orange.
    const auto [x1, y1] = dotAt(1);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(at(x1 + dx, y1 + dy), (std::vector<int>{255, greenOf(1), 0}));

    // The window's six days, 11 to 16 January, shaded grey over the black; the plot
    // beside them black. One row below the top, away from the count line and the dots.
    const WindowSpan span = windowSpanDays(window);
    const int from = layout.plot.left + timelineColumn(layout, axes, span.from);
    const int to = layout.plot.left + timelineColumn(layout, axes, span.to - 1e-6);
    const int row = layout.plot.bottom + layout.plot.height - 20;
    const std::vector<int> shade = at((from + to) / 2, row);
    EXPECT_EQ(shade[0], shade[1]);
    EXPECT_GT(shade[0], 30);
    EXPECT_LT(shade[0], 60);
    EXPECT_EQ(at(to + 3, row), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(at(from - 3, row), (std::vector<int>{0, 0, 0}));

    // The panel's two lines of text: white pixels in its top rows.
    int white = 0;
    for (int y = 200 - 2 * 12 - 2; y < 200; ++y)
        for (int x = layout.panel.left; x < 650; ++x) white += at(x, y) == std::vector<int>{255, 255, 255};
    EXPECT_GT(white, 50);
}

TEST_F(TimelineDrawingGlTest, TheBandNoteLiesBetweenTheMagnitudeAndTheDates) {
    setQuakes({quakeOn(1, 1, 3.0f), quakeOn(3, 1, 4.0f)});
    resetWindow(timeWindow, sceneArrays.quakes, 2);
    glutSetWindow(mainWindow);
    glViewport(0, 0, 650, 650);
    const auto redColumns = [&] {
        clearFrame();
        drawMainPicture();
        char note[bandNoteSize];
        std::snprintf(note, sizeof note, "%s", timeControlsShown ? "Step 10 days, window 60 days" : "");
        drawBandNote(note);
        const std::vector<unsigned char> pixels = readPixels(650, 40);
        std::vector<bool> red(650, false);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 650; ++x)
                if (pixels[(static_cast<size_t>(y) * 650 + x) * 3] > 128) red[static_cast<size_t>(x)] = true;
        return red;
    };
    const std::vector<bool> without = redColumns();
    timeControlsShown = true;
    const std::vector<bool> with = redColumns();
    // The note's columns are red only with it, and none of them is a status text's.
    int noteColumns = 0, firstNote = 650, lastNote = 0, lastMagnitude = 0, firstDate = 650;
    for (int x = 0; x < 650; ++x) {
        if (with[static_cast<size_t>(x)] && !without[static_cast<size_t>(x)]) {
            ++noteColumns;
            firstNote = std::min(firstNote, x);
            lastNote = std::max(lastNote, x);
        }
        if (!without[static_cast<size_t>(x)]) continue;
        if (x < 325) {
            lastMagnitude = x;
        } else {
            firstDate = std::min(firstDate, x);
        }
    }
    EXPECT_GT(noteColumns, 100);
    EXPECT_GT(firstNote, lastMagnitude + 5);
    EXPECT_LT(lastNote, firstDate - 5);
}

}  // namespace
