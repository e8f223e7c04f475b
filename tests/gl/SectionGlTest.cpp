// What the pointer's questions are answered against, read back from real drawing on
// Mesa in feedback mode: the matrices a pick projects crosses through are those the
// pictures draw them through, and the section draws each quake at its distance
// along the line and its depth, at the frame's scale.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <cmath>
#include <vector>

#include "draw/Cameras.h"
#include "draw/FramePieces.h"
#include "draw/SectionDrawing.h"
#include "gl/support/GlFeedback.h"
#include "gl/support/GlWindowsTest.h"

namespace {

class SectionGlTest : public GlWindowsTest {
protected:
    // The centres of the crosses drawn: where the lines of each cross's x and y
    // segments (or z, where y points at the camera) meet: a perspective keeps lines
    // straight, not their middles.
    static std::vector<std::pair<double, double>> crossCentres(const std::vector<FeedbackPrimitive>& primitives) {
        std::vector<std::pair<double, double>> centres;
        const std::vector<FeedbackPrimitive> lines = linesOf(primitives);
        for (size_t k = 0; k + 2 < lines.size(); k += 3) {
            // The y or the z segment points at the camera in the side views: the longer one.
            const auto length = [](const FeedbackPrimitive& line) {
                return std::hypot(line.vertices[1].x - line.vertices[0].x, line.vertices[1].y - line.vertices[0].y);
            };
            const FeedbackPrimitive& other = length(lines[k + 1]) > length(lines[k + 2]) ? lines[k + 1] : lines[k + 2];
            const FeedbackVertex& a = lines[k].vertices[0];
            const FeedbackVertex& b = lines[k].vertices[1];
            const FeedbackVertex& c = other.vertices[0];
            const FeedbackVertex& d = other.vertices[1];
            const double ux = b.x - a.x, uy = b.y - a.y, vx = d.x - c.x, vy = d.y - c.y;
            const double t = ((c.x - a.x) * vy - (c.y - a.y) * vx) / (ux * vy - uy * vx);
            centres.emplace_back(a.x + t * ux, a.y + t * uy);
        }
        return centres;
    }
};

TEST_F(SectionGlTest, PicksProjectThroughTheMatricesThePicturesDrawWith) {
    struct Row {
        const char* what;
        int view;
        View settings;
        float orbit;
    };
    View turned = startUpView;
    turned.rotationX = -35.0f;
    turned.rotationY = 20.0f;
    View panned = startUpView;
    panned.panX = 1.5f;
    panned.panY = -0.75f;
    panned.zoom = 1.6f;
    const Row rows[] = {
        {"start-up", mainView, startUpView, 0.0f},
        {"tilted", mainView, turned, 0.0f},
        {"zoomed and panned", mainView, panned, 0.0f},
        {"orbited", mainView, turned, 40.0f},
        {"top down", topDownView, startUpView, 0.0f},
        {"from the south", southView, startUpView, 0.0f},
        {"from the east", eastView, startUpView, 0.0f},
    };
    sceneArrays.depthDivisor = -20.0f;
    setQuakes({quake(2.0f, 1.0f, 5.0f, 4.0f), quake(-3.0f, 2.5f, 12.0f, 6.0f), quake(0.5f, -4.0f, 0.0f, 3.0f)});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ViewLayout& layout = viewLayouts[row.view];
        glutSetWindow(row.view == mainView ? mainWindow : topDownWindow);
        glViewport(0, 0, layout.width, layout.height);
        PictureOptions options;
        options.orbitDegrees = row.orbit;
        const std::vector<FeedbackPrimitive> drawn = captureFeedback([&] {
            clearFrame();
            if (row.view == mainView) {
                drawMainPicture(sceneArrays, row.settings, timeWindow, options);
            } else {
                drawFixedPicture(row.view, sceneArrays, row.settings, timeWindow, options);
            }
        });
        const std::vector<std::pair<double, double>> centres = crossCentres(drawn);
        ASSERT_EQ(centres.size(), 3u);
        const Matrix4 matrix = row.view == mainView ? mainViewMatrix(row.settings, row.orbit, aspectRatio)
                                                    : fixedViewMatrix(row.view, ViewFrame{}, aspectRatio);
        const int viewport[4] = {0, 0, layout.width, layout.height};
        for (int i = 0; i < 3; ++i) {
            const QuakeRecord& q = sceneArrays.quakes[i];
            const ScreenPoint p = projectedPoint(matrix, q.position.x, q.position.y,
                                                 quakeHeight(q.position.depth, row.settings.depthScale,
                                                             sceneArrays.depthDivisor),
                                                 viewport[2], viewport[3]);
            EXPECT_TRUE(p.inFront);
            EXPECT_NEAR(p.x, centres[i].first, 0.01) << i;
            EXPECT_NEAR(p.y, centres[i].second, 0.01) << i;
        }
    }
}

TEST_F(SectionGlTest, SectionDrawsEachQuakeAtItsDistanceAlongAndItsDepth) {
    // Two quakes of a 400 km line: 100 km from A at 30 km deep, 350 km at 220 km.
    SceneArrays scene;
    std::vector<QuakeRecord> records = {quake(0.0f, 0.0f, 30.0f, 5.0f), quake(1.0f, 0.0f, 220.0f, 6.5f)};
    scene.quakes = records.data();
    scene.quakeCount = 2;
    SectionQuakes quakes;
    quakes.index = {0, 1};
    quakes.alongKm = {100.0f, 350.0f};
    quakes.acrossKm = {-12.0f, 30.0f};
    quakes.deepestKm = 220.0f;
    const SectionPicture picture = sectionPictureOf(scene, quakes, 400.0, 1);
    TimeWindow window;
    window.firstIndex = 0;
    window.endIndex = 2;
    for (double exaggeration : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(exaggeration);
        glutSetWindow(mainWindow);
        glViewport(0, 0, sectionWindowWidth, sectionWindowHeight);
        const SectionFrame frame =
            sectionFrameOf(sectionWindowWidth, sectionWindowHeight, 400.0, quakes.deepestKm, exaggeration);
        const std::vector<std::pair<double, double>> centres = crossCentres(captureFeedback([&] {
            clearFrame();
            drawSectionPicture(picture, frame, startUpView, window, nullptr, 0, nullptr, nullptr);
        }));
        ASSERT_GE(centres.size(), 2u);
        const double surface = frame.height - frame.plotTop;
        const int viewport[4] = {0, 0, sectionWindowWidth, sectionWindowHeight};
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(centres[i].first, frame.plotLeft + quakes.alongKm[i] * frame.pixelsPerKm, 0.01);
            EXPECT_NEAR(centres[i].second,
                        surface - records[i].position.depth * exaggeration * frame.pixelsPerKm, 0.01);
            const QuakeRecord& r = picture.quakes[i];
            const ScreenPoint p =
                projectedPoint(sectionSceneMatrix(frame, picture.kmPerUnit), r.position.x, r.position.y,
                               quakeHeight(r.position.depth, static_cast<float>(exaggeration),
                                           static_cast<float>(-picture.kmPerUnit)),
                               viewport[2], viewport[3]);
            EXPECT_NEAR(p.x, centres[i].first, 0.01);
            EXPECT_NEAR(p.y, centres[i].second, 0.01);
        }
        // Both fit: the deeper one above the plot's foot, B's end inside the window.
        EXPECT_GT(centres[1].second, 0.0);
        EXPECT_LE(frame.plotLeft + 400.0 * frame.pixelsPerKm, sectionWindowWidth);
    }
}

}  // namespace
