// drawScene, drawCityMarker and drawText in a real Mesa context, read back
// through feedback mode: primitives, their window coordinates and colours.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Windows.h"
#include "draw/QuakeLooks.h"
#include "draw/SceneDrawing.h"
#include "gl/support/GlFeedback.h"
#include "gl/support/GlWindowsTest.h"

namespace {

constexpr int smallSize = 200;  // the small windows are 200 x 200
// In a 200-pixel window one pixel is 0.1 scene units, so this allows an error of about 0.001 scene
// units.
constexpr float pixel = 0.01f;  // tolerance in window pixels

// The scene is drawn without a camera, under a projection that shows 20 scene units across the
// window with the origin in the middle. A scene unit is therefore 10 pixels in a small window, and
// expected positions are a plain linear conversion.
class SceneDrawingGlTest : public GlWindowsTest {
protected:
    // drawScene in the top-down window under the orthographic test projection.
    std::vector<FeedbackPrimitive> drawnScene() {
        // The view must be set up before the capture starts, because feedback returns vertices
        // already transformed to window coordinates.
        useOrthographicView(topDownWindow);
        return captureFeedback([] { drawScene(); });
    }
};

// The x segments of the crosses drawn, one per quake, by their centre x in scene units.
std::vector<float> crossCentresX(const std::vector<FeedbackPrimitive>& lines) {
    // The input must hold nothing but crosses. Coast lines left in it would shift the groups of
    // three and yield false centres.
    std::vector<float> centres;
    // A cross is three consecutive lines with its x segment first, so each step of three lands on
    // an x segment. An incomplete group at the end is ignored, and an empty list gives no centres.
    for (size_t i = 0; i + 2 < lines.size(); i += 3) {
        // The midpoint of the segment is converted back from pixels to scene units: pixel 110
        // gives 110 / 200 * 20 - 10 = 1.
        centres.push_back((lines[i].vertices[0].x + lines[i].vertices[1].x) / 2.0f / smallSize * 20.0f - 10.0f);
    }
    return centres;
}

TEST_F(SceneDrawingGlTest, EachQuakeIsThreeAxisSegmentsInItsColour) {
    // Heights come from depth * depthScale / depthDivisor. With a scale of 8, depth 10 gives 10 *
    // 8 / -40 = -2 and depth 30 gives -6, the z values expected below.
    sceneArrays.depthDivisor = -40.0f;
    setQuakes({quake(1.0f, 2.0f, 10.0f, 5.0f), quake(-3.0f, -4.0f, 30.0f, 8.0f)});
    const std::vector<FeedbackPrimitive> lines = linesOf(drawnScene());
    // This has to stop the test on failure, since the loops below index six lines without
    // checking.
    ASSERT_EQ(lines.size(), 6u);

    struct Expected {
        float x, y, z, magnitude, green;
    };
    const Expected expected[] = {{1.0f, 2.0f, -2.0f, 5.0f, 0.6f}, {-3.0f, -4.0f, -6.0f, 8.0f, 0.0f}};
    for (int q = 0; q < 2; ++q) {
        SCOPED_TRACE(q);
        const Expected& e = expected[q];
        // Half the length of a segment: magnitude 5 gives 0.13 scene units and magnitude 8 gives
        // 0.208.
        const float h = e.magnitude * 0.026f;
        // The end points expected come from the program's own geometry function, so the loop below
        // proves that drawing uses it faithfully. The length check after the loop is worked out
        // separately from h.
        const CrossVertices cross = crossVertices(e.x, e.y, e.z, e.magnitude);
        for (int segment = 0; segment < 3; ++segment) {
            const FeedbackPrimitive& line = lines[static_cast<size_t>(q * 3 + segment)];
            for (int end = 0; end < 2; ++end) {
                const FeedbackVertex& v = line.vertices[static_cast<size_t>(end)];
                // Vertices are stored in pairs, one pair per segment: segment 1 uses entries 2 and
                // 3.
                const float* s = cross.vertex[segment * 2 + end];
                EXPECT_NEAR(v.x, toWindowX(s[0], smallSize), pixel);
                EXPECT_NEAR(v.y, toWindowY(s[1], smallSize), pixel);
                // Window z is a depth value between 0 and 1, not a pixel count, so it needs a much
                // tighter tolerance than x and y.
                EXPECT_NEAR(v.z, toWindowZ(s[2]), 1e-5f);
                EXPECT_FLOAT_EQ(v.red, 1.0f);
                EXPECT_NEAR(v.green, e.green, 1e-6f);
                EXPECT_FLOAT_EQ(v.blue, 0.0f);
            }
        }
        // The size follows the magnitude alone: the x segment is 2h long.
        EXPECT_NEAR(lines[static_cast<size_t>(q * 3)].vertices[1].x - lines[static_cast<size_t>(q * 3)].vertices[0].x,
                    2.0f * h / 20.0f * smallSize, pixel);
    }
}

TEST_F(SceneDrawingGlTest, ShadesOutsideZeroToOneShowYellowAndRed) {
    // Magnitudes 2 and 9.5 push the shade past either end of its range. The stored shade keeps the
    // excess, while the green read back is limited to 1 and 0.
    setQuakes({quake(0.0f, 0.0f, 10.0f, 2.0f), quake(0.0f, 0.0f, 10.0f, 9.5f)});
    EXPECT_GT(sceneArrays.quakes[0].shade, 1.0f);
    EXPECT_LT(sceneArrays.quakes[1].shade, 0.0f);
    const std::vector<FeedbackPrimitive> lines = linesOf(drawnScene());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_FLOAT_EQ(lines[0].vertices[0].green, 1.0f);
    EXPECT_FLOAT_EQ(lines[3].vertices[0].green, 0.0f);
}

TEST_F(SceneDrawingGlTest, DrawsTheTimeWindowsRecordsThatReachTheMinimumMagnitude) {
    // The range is half open: firstIndex is drawn and endIndex is not. Equal indices, or an end
    // before the start, select nothing.
    struct Row {
        int firstIndex, endIndex;
        float minMagnitude;
        std::vector<float> drawnX;
    };
    // Quake i lies at x = i, magnitudes 3, 4.5, 5, 6, 4.
    const Row rows[] = {
        {0, 5, 0.0f, {0, 1, 2, 3, 4}},  // the whole catalogue
        {0, 4, 0.0f, {0, 1, 2, 3}},     // endIndex itself is not drawn
        {1, 3, 0.0f, {1, 2}},
        {0, 5, 5.0f, {2, 3}},        // equal to the minimum is drawn, 4.5 is not
        {2, 2, 0.0f, {}},
        {4, 1, 0.0f, {}},
    };
    setQuakes({quake(0.0f, 0.0f, 10.0f, 3.0f), quake(1.0f, 0.0f, 10.0f, 4.5f), quake(2.0f, 0.0f, 10.0f, 5.0f),
               quake(3.0f, 0.0f, 10.0f, 6.0f), quake(4.0f, 0.0f, 10.0f, 4.0f)});
    // A ring of two points is drawn as a closed loop, there and back, so this coast gives two
    // lines. The one-letter city name gives one bitmap.
    setCoast({MapPoint{-5.0f, -5.0f, 0}, MapPoint{5.0f, -5.0f, 1}});
    setCities({city(0.0f, 5.0f, "C")});
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.firstIndex << ".." << row.endIndex << " from " << row.minMagnitude);
        timeWindow.firstIndex = row.firstIndex;
        timeWindow.endIndex = row.endIndex;
        viewSettings.minMagnitude = row.minMagnitude;
        const std::vector<FeedbackPrimitive> primitives = drawnScene();
        std::vector<FeedbackPrimitive> crosses;
        for (const FeedbackPrimitive& line : linesOf(primitives)) {
            // Crosses have no blue and the white coast has full blue, which separates the two
            // kinds of line before the centres are computed.
            if (line.vertices[0].blue == 0.0f) crosses.push_back(line);
        }
        const std::vector<float> drawn = crossCentresX(crosses);
        // Sizes must agree before the next line indexes both lists with the same counter.
        ASSERT_EQ(drawn.size(), row.drawnX.size());
        for (size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], row.drawnX[i], 1e-4f);
        // The coast and the city are drawn whatever the window holds.
        EXPECT_EQ(linesOf(primitives).size() - crosses.size(), 2u);
        EXPECT_EQ(bitmapsOf(primitives).size(), 1u);
    }
}

TEST_F(SceneDrawingGlTest, EachFlaggedPointClosesARingAndTheRestFormAFinalOne) {
    // Rings: a triangle flagged at its third point, a pair flagged at its
    // second, a lone flagged point (a loop of one vertex draws nothing), and an
    // unflagged tail of three, which closes on its own.
    setCoast({MapPoint{0, 0, 0}, MapPoint{4, 0, 0}, MapPoint{4, 4, 1},
              MapPoint{-2, -2, 0}, MapPoint{-6, -2, 1},
              MapPoint{8, 8, 1},
              MapPoint{-8, 0, 0}, MapPoint{-8, 6, 0}, MapPoint{-4, 6, 0}});
    const std::vector<FeedbackPrimitive> lines = linesOf(drawnScene());
    // The segments in drawing order. Each ring ends with the segment back to its first point, and
    // the pair therefore appears as the same segment in both directions.
    const float rings[][2][2] = {
        {{0, 0}, {4, 0}}, {{4, 0}, {4, 4}}, {{4, 4}, {0, 0}},
        {{-2, -2}, {-6, -2}}, {{-6, -2}, {-2, -2}},
        {{-8, 0}, {-8, 6}}, {{-8, 6}, {-4, 6}}, {{-4, 6}, {-8, 0}},
    };
    // Three lines for the triangle, two for the pair, none for the lone point and three for the
    // tail.
    ASSERT_EQ(lines.size(), 8u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        for (int end = 0; end < 2; ++end) {
            const FeedbackVertex& v = lines[i].vertices[static_cast<size_t>(end)];
            EXPECT_NEAR(v.x, toWindowX(rings[i][end][0], smallSize), pixel);
            EXPECT_NEAR(v.y, toWindowY(rings[i][end][1], smallSize), pixel);
            // Coast points carry no height, so the rings have to lie in the map plane z = 0.
            EXPECT_NEAR(v.z, toWindowZ(0.0f), 1e-6f);
            EXPECT_FLOAT_EQ(v.red, 1.0f);
            EXPECT_FLOAT_EQ(v.green, 1.0f);
            EXPECT_FLOAT_EQ(v.blue, 1.0f);
        }
    }
}

TEST_F(SceneDrawingGlTest, AnEmptySceneDrawsNothing) {
    // The test supplies no quakes, coast or cities, so it depends on the fixture starting with an
    // empty scene.
    EXPECT_TRUE(drawnScene().empty());
}

TEST_F(SceneDrawingGlTest, LayersComeInOrderQuakesCoastCities) {
    setQuakes({quake(0.0f, 0.0f, 10.0f, 8.0f)});
    setCoast({MapPoint{-5.0f, -5.0f, 0}, MapPoint{5.0f, -5.0f, 1}});
    setCities({city(2.0f, 2.0f, "AB")});
    const std::vector<FeedbackPrimitive> primitives = drawnScene();
    std::string order;
    for (const FeedbackPrimitive& p : primitives) {
        // The token has to be tested before the colour. A white label would otherwise count as
        // coast, and the green square, which has no blue, as a quake.
        if (p.token == GL_BITMAP_TOKEN) order += 'L';
        else if (p.token == GL_POLYGON_TOKEN) order += 'S';
        else if (p.vertices[0].blue == 0.0f) order += 'Q';
        else order += 'C';
    }
    // The square may come out as one polygon or as two triangles.
    EXPECT_TRUE(order == "QQQCCSLL" || order == "QQQCCSSLL") << order;
}

TEST_F(SceneDrawingGlTest, DepthScaleMovesCrossesAlongZOnly) {
    setQuakes({quake(1.0f, 1.0f, 10.0f, 6.0f)});
    setCoast({MapPoint{-5.0f, -5.0f, 0}, MapPoint{5.0f, -5.0f, 1}});
    setCities({city(2.0f, 2.0f, "A")});
    // The first capture uses the fixture's depth scale of 8, which puts the cross at 10 * 8 / -40
    // = -2. Doubling the scale to 16 puts it at -4.
    const std::vector<FeedbackPrimitive> before = drawnScene();
    viewSettings.depthScale = 16.0f;
    const std::vector<FeedbackPrimitive> after = drawnScene();
    // The captures are compared primitive by primitive, which makes sense only if both hold the
    // same number in the same order.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(before[i].vertices.size(), after[i].vertices.size());
        // Quakes are drawn before the coast and cities, so the single cross is the first three
        // primitives.
        const bool isCross = i < 3;
        for (size_t v = 0; v < before[i].vertices.size(); ++v) {
            EXPECT_FLOAT_EQ(before[i].vertices[v].x, after[i].vertices[v].x);
            EXPECT_FLOAT_EQ(before[i].vertices[v].y, after[i].vertices[v].y);
            if (isCross) {
                // z moves by the change of height, 10 * 8 / 40 = 2 scene units more.
                EXPECT_NEAR(after[i].vertices[v].z - before[i].vertices[v].z, toWindowZ(-4.0f) - toWindowZ(-2.0f),
                            1e-5f);
            } else {
                // Coast, square and label must keep their depth exactly, because the depth scale
                // applies to quakes alone.
                EXPECT_FLOAT_EQ(before[i].vertices[v].z, after[i].vertices[v].z);
            }
        }
    }
}

TEST_F(SceneDrawingGlTest, WithDepthDivisorZeroEveryCrossLiesInTheMapPlane) {
    sceneArrays.depthDivisor = 0.0f;
    // Both depths are 0, so an unguarded division would be 0 / 0 and give NaN rather than a
    // height.
    setQuakes({quake(1.0f, 1.0f, 0.0f, 6.0f), quake(-1.0f, 1.0f, 0.0f, 4.0f)});
    const std::vector<FeedbackPrimitive> lines = linesOf(drawnScene());
    ASSERT_EQ(lines.size(), 6u);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The x and y segments lie at z = 0; the z segment straddles it.
        const float z0 = lines[i].vertices[0].z;
        const float z1 = lines[i].vertices[1].z;
        // Finite values are required first, so that a NaN is reported as such and not as a wrong
        // midpoint.
        ASSERT_TRUE(std::isfinite(z0) && std::isfinite(z1));
        EXPECT_NEAR((z0 + z1) / 2.0f, toWindowZ(0.0f), 1e-6f);
    }
}

// The width of each character of text in font.
std::vector<float> advances(void* font, const char* text) {
    std::vector<float> widths;
    // GLUT gives the advance of each character in whole pixels. The resulting list serves as a
    // fingerprint of the font, and an empty text gives an empty list.
    for (const char* c = text; *c != '\0'; ++c) widths.push_back(static_cast<float>(glutBitmapWidth(font, *c)));
    return widths;
}

void* const allFonts[] = {GLUT_BITMAP_TIMES_ROMAN_24, GLUT_BITMAP_HELVETICA_18, GLUT_BITMAP_9_BY_15,
                          GLUT_BITMAP_8_BY_13, GLUT_BITMAP_HELVETICA_12, GLUT_BITMAP_HELVETICA_10};
// A name whose character widths tell every one of the six fonts apart.
constexpr const char* telltaleName = "Wim Mallow";

TEST_F(SceneDrawingGlTest, TheTelltaleNameTellsTheSixFontsApart) {
    // The city test below recognises a font by its character widths. If two fonts gave this name
    // the same widths, that test could accept the wrong one, so each pair is checked here.
    for (void* a : allFonts) {
        for (void* b : allFonts) {
            if (a != b) {
                EXPECT_NE(advances(a, telltaleName), advances(b, telltaleName));
            }
        }
    }
}

TEST_F(SceneDrawingGlTest, CityIsAGreenSquareWithAWhiteLabelInTheFontOfItsWindowAndZoom) {
    struct Row {
        bool inMainWindow;
        float zoom;
        void* font;
    };
    // The rows sit on both sides of the font changes: zoom 3.0 still gets Helvetica 18 where 3.5
    // gets Times Roman 24, and 1.0 already gets the 9 by 15 font where 1.25 does not. In a small
    // window the zoom makes no difference.
    const Row rows[] = {
        {true, 3.5f, GLUT_BITMAP_TIMES_ROMAN_24}, {true, 3.0f, GLUT_BITMAP_HELVETICA_18},
        {true, 1.25f, GLUT_BITMAP_HELVETICA_18},  {true, 1.0f, GLUT_BITMAP_9_BY_15},
        {true, 0.5f, GLUT_BITMAP_8_BY_13},        {true, 0.25f, GLUT_BITMAP_HELVETICA_12},
        {true, 0.1f, GLUT_BITMAP_HELVETICA_10},   {false, 3.5f, GLUT_BITMAP_HELVETICA_10},
        {false, 1.0f, GLUT_BITMAP_HELVETICA_10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.inMainWindow ? "main" : "small") << " at zoom " << row.zoom);
        // The marker is given neither zoom nor window as an argument, so both reach it through
        // shared state set before the capture. The test projection ignores the zoom, which leaves
        // the square's expected size unaffected by it.
        viewSettings.zoom = row.zoom;
        const int window = row.inMainWindow ? mainWindow : southWindow;
        const int size = row.inMainWindow ? 650 : smallSize;
        useOrthographicView(window);
        const std::vector<FeedbackPrimitive> primitives =
            captureFeedback([] { drawCityMarker(2.0f, -3.0f, 1.0f, telltaleName); });

        // The square: its area covered once, from its four corners, in (0, 0.8, 0).
        const std::vector<FeedbackPrimitive> polygons = polygonsOf(primitives);
        ASSERT_FALSE(polygons.empty());
        // The signed area is summed over all polygons with the shoelace formula, so one
        // quadrilateral and two triangles give the same total.
        float area = 0.0f;
        for (const FeedbackPrimitive& polygon : polygons) {
            for (size_t v = 0; v < polygon.vertices.size(); ++v) {
                const FeedbackVertex& a = polygon.vertices[v];
                // The modulo joins the last vertex back to the first, closing the outline.
                const FeedbackVertex& b = polygon.vertices[(v + 1) % polygon.vertices.size()];
                area += (a.x * b.y - b.x * a.y) / 2.0f;
                // Every vertex must be a corner, half a side from the centre on both axes: 1 pixel
                // in a small window and 3.25 in the main one. The absolute value accepts either
                // side.
                EXPECT_NEAR(std::fabs(a.x - toWindowX(2.0f, size)), 0.1f / 20.0f * size, pixel);
                EXPECT_NEAR(std::fabs(a.y - toWindowY(-3.0f, size)), 0.1f / 20.0f * size, pixel);
                EXPECT_NEAR(a.z, toWindowZ(1.0f), 1e-6f);
                EXPECT_FLOAT_EQ(a.red, 0.0f);
                EXPECT_NEAR(a.green, 0.8f, 1e-6f);
                EXPECT_FLOAT_EQ(a.blue, 0.0f);
            }
        }
        // Counter-clockwise seen from +z: a positive area.
        EXPECT_NEAR(area, std::pow(0.2f / 20.0f * size, 2.0f), 0.01f);

        // The label: one bitmap per character, white, from the square's right edge.
        const std::vector<FeedbackPrimitive> bitmaps = bitmapsOf(primitives);
        ASSERT_EQ(bitmaps.size(), std::strlen(telltaleName));
        // The label starts at 2.0 + 0.1 = 2.1, half a side right of the centre, and at the
        // centre's height.
        EXPECT_NEAR(bitmaps[0].vertices[0].x, toWindowX(2.1f, size), pixel);
        EXPECT_NEAR(bitmaps[0].vertices[0].y, toWindowY(-3.0f, size), pixel);
        EXPECT_NEAR(bitmaps[0].vertices[0].z, toWindowZ(1.0f), 1e-6f);
        for (const FeedbackPrimitive& bitmap : bitmaps) {
            // OpenGL fixes the colour of a bitmap when the raster position is set, so white must
            // be chosen before that call. Choosing it afterwards would leave the label green.
            EXPECT_FLOAT_EQ(bitmap.vertices[0].red, 1.0f);
            EXPECT_FLOAT_EQ(bitmap.vertices[0].green, 1.0f);
            EXPECT_FLOAT_EQ(bitmap.vertices[0].blue, 1.0f);
        }
        expectTextInFont(bitmaps, 0, row.font, telltaleName);
    }
}

TEST_F(SceneDrawingGlTest, ACityWithAnEmptyNameGetsItsSquareAndNoCharacters) {
    useOrthographicView(topDownWindow);
    const std::vector<FeedbackPrimitive> primitives = captureFeedback([] { drawCityMarker(0.0f, 0.0f, 0.0f, ""); });
    EXPECT_FALSE(polygonsOf(primitives).empty());
    // Setting a raster position alone produces no bitmap token, so an empty name leaves nothing to
    // read back.
    EXPECT_TRUE(bitmapsOf(primitives).empty());
}

TEST_F(SceneDrawingGlTest, DrawTextWritesHelvetica18InTheCurrentColourFromItsPosition) {
    useOrthographicView(topDownWindow);
    const char* text = "Magnitude >= 5";
    const std::vector<FeedbackPrimitive> bitmaps = bitmapsOf(captureFeedback([&] {
        // The colour is set inside the capture, before drawText sets its raster position, because
        // that is when OpenGL takes the colour over. Three different components also reveal
        // swapped channels.
        glColor3f(0.25f, 0.5f, 0.75f);
        drawText(-7.0f, -8.5f, text);
    }));
    ASSERT_EQ(bitmaps.size(), std::strlen(text));
    EXPECT_NEAR(bitmaps[0].vertices[0].x, toWindowX(-7.0f, smallSize), pixel);
    EXPECT_NEAR(bitmaps[0].vertices[0].y, toWindowY(-8.5f, smallSize), pixel);
    EXPECT_FLOAT_EQ(bitmaps[0].vertices[0].red, 0.25f);
    EXPECT_FLOAT_EQ(bitmaps[0].vertices[0].green, 0.5f);
    EXPECT_FLOAT_EQ(bitmaps[0].vertices[0].blue, 0.75f);
    expectTextInFont(bitmaps, 0, GLUT_BITMAP_HELVETICA_18, text);
}

}  // namespace

// Under looks: plain looks are drawScene's own primitives; others draw the biggest
// last in its depth colour, keep a fading tail, and put every label after every
// square with its dark outline under it.
TEST_F(SceneDrawingGlTest, LooksChangeColourOrderAndLabelsAndPlainLooksChangeNothing) {
    sceneArrays.depthDivisor = -40.0f;
    // Depths 40, 0 and 20 fall at the deep end, the shallow end and the middle of the colour range
    // used below, and the x positions 0, 1 and 2 identify each quake in the output.
    std::vector<QuakeRecord> records = {quake(0.0f, 0.0f, 40.0f, 7.0f), quake(1.0f, 0.0f, 0.0f, 3.0f),
                                        quake(2.0f, 0.0f, 20.0f, 5.0f)};
    records[0].date.setDay(2000, 1, 1);
    records[1].date.setDay(2000, 1, 10);
    records[2].date.setDay(2000, 1, 11);
    setQuakes(records);
    setCoast({MapPoint{-5.0f, -5.0f, 0}, MapPoint{5.0f, -5.0f, 1}});
    setCities({city(2.0f, 2.0f, "AB"), city(-2.0f, 2.0f, "C")});
    // The window holds records 1 and 2. Record 0 lies before it and can appear only as part of the
    // tail.
    timeWindow.firstIndex = 1;
    timeWindow.endIndex = 3;
    timeWindow.windowStart.setDay(2000, 1, 9);
    timeWindow.windowEnd.setDay(2000, 1, 20);
    useOrthographicView(topDownWindow);

    // Captures count as equal only if tokens, vertex counts and the bytes of every vertex agree,
    // with no tolerance. Sizes are compared first so that the indexing stays within both lists.
    const auto same = [](const std::vector<FeedbackPrimitive>& a, const std::vector<FeedbackPrimitive>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].token != b[i].token || a[i].vertices.size() != b[i].vertices.size()) return false;
            for (size_t v = 0; v < a[i].vertices.size(); ++v)
                if (std::memcmp(&a[i].vertices[v], &b[i].vertices[v], sizeof(FeedbackVertex)) != 0) return false;
        }
        return true;
    };
    const std::vector<FeedbackPrimitive> plain =
        captureFeedback([] { drawScene(sceneArrays, viewSettings, timeWindow, false); });
    // Default looks must take the same path as the call without looks, down to the last bit.
    EXPECT_TRUE(same(
        captureFeedback([] { drawScene(sceneArrays, viewSettings, timeWindow, false, SceneLooks{}, 0); }), plain));

    SceneLooks looks;
    looks.colourBy = ColourBy::depth;
    looks.shallowKm = 0.0f;
    looks.deepKm = 40.0f;
    looks.biggestOnTop = true;
    looks.labelsOnTop = true;
    // A tail of 9 days fades over 9 + 1 steps, so a quake 8 days out keeps 1 - 8/10 = 0.2 of its
    // colour and is still drawn.
    looks.tailDays = 9;  // the M7 of 1 January left the window 8 days ago
    const std::vector<FeedbackPrimitive> looked =
        captureFeedback([&] { drawScene(sceneArrays, viewSettings, timeWindow, false, looks, 0); });
    const std::vector<FeedbackPrimitive> lines = linesOf(looked);
    // Three crosses and the two lines of the coast make 11. Without the tail there would be 8.
    ASSERT_EQ(lines.size(), 3u * 3u + 2u);
    // The tail first (x = 0, faded to 1 - 8/10 of its colour), then the window's
    // quakes smallest first: the M3 at x = 1, the M5 at x = 2.
    const float centres[3] = {0.0f, 1.0f, 2.0f};
    // The M7 is the biggest quake yet comes first: sorting by size applies within the window, and
    // the tail goes underneath it.
    const Colour colours[3] = {fadedColour(depthColour(40.0f, 0.0f, 40.0f), 0.2f), depthColour(0.0f, 0.0f, 40.0f),
                               depthColour(20.0f, 0.0f, 40.0f)};
    for (int q = 0; q < 3; ++q) {
        SCOPED_TRACE(q);
        const FeedbackVertex& v = lines[static_cast<size_t>(q * 3)].vertices[0];
        EXPECT_NEAR((v.x + lines[static_cast<size_t>(q * 3)].vertices[1].x) / 2.0f, toWindowX(centres[q], smallSize),
                    pixel);
        EXPECT_NEAR(v.red, colours[q].red, 1e-3f);
        EXPECT_NEAR(v.green, colours[q].green, 1e-3f);
        EXPECT_NEAR(v.blue, colours[q].blue, 1e-3f);
    }
    // Squares, then each label: eight dark copies a pixel around (each after an empty
    // bitmap that moves the raster position), then the white one.
    std::string order;
    // Bitmaps count as white or dark by their red component, so the empty bitmaps that shift the
    // raster position count as dark too.
    for (const FeedbackPrimitive& p : looked)
        if (p.token == GL_POLYGON_TOKEN) order += 'S';
        else if (p.token == GL_BITMAP_TOKEN) order += p.vertices[0].red == 1.0f ? 'W' : 'D';
    // Each dark copy of "AB" is one empty bitmap and two characters, so eight copies give 24 dark
    // bitmaps before the two white ones.
    const std::string label = std::string(8 * 3, 'D') + "WW";
    // For the single letter it is 8 * 2 = 16 dark bitmaps and one white. Each label is finished
    // before the next begins.
    const std::string other = std::string(8 * 2, 'D') + "W";
    EXPECT_TRUE(order == "SS" + label + other || order == "SSSS" + label + other) << order;
}
