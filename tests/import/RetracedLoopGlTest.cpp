// An open line written as its retraced loop, drawn by the viewer's own coast drawing in a
// real Mesa context: the same segments and the same pixels as the line itself, and none of
// the chord that closing the line as a ring would add.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "gl/support/GlFeedback.h"
#include "gl/support/GlWindowsTest.h"
#include "Windows.h"
#include "draw/SceneDrawing.h"
#include "import/geometry/RingGeometry.h"

namespace {

constexpr int size = 200;  // the top-down window is 200 x 200

// A coast piece with steep, shallow and near-diagonal segments, in scene units.
const GeoLine zigzag = {{-7.0, -8.0}, {5.3, -3.0}, {-1.7, 2.2}, {6.1, 7.9}, {-8.0, 8.5}, {-8.3, -2.1}};

class RetracedLoopGlTest : public GlWindowsTest {
protected:
    void SetUp() override {
        GlWindowsTest::SetUp();
        useOrthographicView(topDownWindow);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // The loop as the viewer holds it: one ring, flagged at its last point.
    void setLoop(const GeoRing& loop) {
        std::vector<MapPoint> points;
        for (const GeoPoint& p : loop)
            points.push_back(MapPoint{static_cast<float>(p.longitude), static_cast<float>(p.latitude), 0});
        if (!points.empty()) points.back().endsRing = 1;
        setCoast(points);
    }

    // The pixels lit by draw, as a mask of the window.
    static std::vector<bool> litPixels(const std::function<void()>& draw) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        glFinish();
        std::vector<unsigned char> rgb(static_cast<size_t>(size) * size * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size, size, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        std::vector<bool> lit(static_cast<size_t>(size) * size);
        for (size_t i = 0; i < lit.size(); ++i) lit[i] = rgb[3 * i] != 0 || rgb[3 * i + 1] != 0 || rgb[3 * i + 2] != 0;
        return lit;
    }

    // The open line drawn as a strip, from its first point and from its last, so that both
    // of its end pixels are lit whatever the rasteriser does with a strip's last pixel.
    static void drawLineBothWays(const GeoLine& line) {
        for (bool forward : {true, false}) {
            glBegin(GL_LINE_STRIP);
            for (size_t i = 0; i < line.size(); ++i) {
                const GeoPoint& p = line[forward ? i : line.size() - 1 - i];
                glVertex3f(static_cast<float>(p.longitude), static_cast<float>(p.latitude), 0.0f);
            }
            glEnd();
        }
    }
};

// An undirected segment in window pixels, rounded to a hundredth.
using Segment = std::tuple<long, long, long, long>;

Segment segment(float x0, float y0, float x1, float y1) {
    const auto r = [](float v) { return std::lround(v * 100.0f); };
    if (std::make_pair(r(x0), r(y0)) > std::make_pair(r(x1), r(y1))) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    return Segment{r(x0), r(y0), r(x1), r(y1)};
}

TEST_F(RetracedLoopGlTest, FeedbackHoldsEachSegmentOfTheLineTwiceAndNothingElse) {
    setLoop(retracedLoop(zigzag));
    std::vector<Segment> drawn;
    for (const FeedbackPrimitive& line : linesOf(captureFeedback([] { drawScene(); }))) {
        drawn.push_back(segment(line.vertices[0].x, line.vertices[0].y, line.vertices[1].x, line.vertices[1].y));
    }
    std::vector<Segment> expected;
    for (size_t i = 0; i + 1 < zigzag.size(); ++i) {
        const GeoPoint& a = zigzag[i];
        const GeoPoint& b = zigzag[i + 1];
        const Segment s = segment(toWindowX(static_cast<float>(a.longitude), size), toWindowY(static_cast<float>(a.latitude), size),
                                  toWindowX(static_cast<float>(b.longitude), size), toWindowY(static_cast<float>(b.latitude), size));
        expected.push_back(s);
        expected.push_back(s);  // out and back
    }
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
}

TEST_F(RetracedLoopGlTest, LightsExactlyThePixelsOfTheOpenLine) {
    setLoop(retracedLoop(zigzag));
    const std::vector<bool> loop = litPixels([] { drawScene(); });
    const std::vector<bool> line = litPixels([] {
        setColour(coastColour);
        drawLineBothWays(zigzag);
    });
    const size_t lit = static_cast<size_t>(std::count(line.begin(), line.end(), true));
    EXPECT_GT(lit, 300u);  // the line is drawn at all
    EXPECT_TRUE(loop == line) << "pixels that differ: "
                              << [&] {
                                     size_t differ = 0;
                                     for (size_t i = 0; i < loop.size(); ++i) differ += loop[i] != line[i];
                                     return differ;
                                 }();

    // The same points closed as a ring would add the chord from the last point to the first.
    setLoop(zigzag);
    const std::vector<bool> ring = litPixels([] { drawScene(); });
    EXPECT_GT(static_cast<size_t>(std::count(ring.begin(), ring.end(), true)), lit + 20);
}

}  // namespace
