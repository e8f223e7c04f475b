// The main window's handlers called directly, as GLUT calls them, with the effect read
// back from viewSettings and timeWindow.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SharedState.h"
#include "Controls.h"
#include "draw/Crosses.h"

namespace {

// The view as start-up leaves it.
ViewSettings startView() {
    ViewSettings view;
    view.zoomStep = 0.07f;
    view.zoom = 1.0f;
    view.dragGain = 0.4f;
    view.panStep = 0.25f;
    view.depthScale = 8.0f;
    view.depthScaleStep = 0.3f;
    return view;
}

void expectSameView(const ViewSettings& actual, const ViewSettings& expected) {
    EXPECT_FLOAT_EQ(actual.rotationX, expected.rotationX);
    EXPECT_FLOAT_EQ(actual.rotationY, expected.rotationY);
    EXPECT_FLOAT_EQ(actual.rotationZ, expected.rotationZ);
    EXPECT_FLOAT_EQ(actual.panX, expected.panX);
    EXPECT_FLOAT_EQ(actual.panY, expected.panY);
    EXPECT_FLOAT_EQ(actual.panZ, expected.panZ);
    EXPECT_FLOAT_EQ(actual.zoom, expected.zoom);
    EXPECT_FLOAT_EQ(actual.depthScale, expected.depthScale);
    EXPECT_FLOAT_EQ(actual.minMagnitude, expected.minMagnitude);
    EXPECT_FLOAT_EQ(actual.zoomStep, expected.zoomStep);
    EXPECT_FLOAT_EQ(actual.panStep, expected.panStep);
    EXPECT_FLOAT_EQ(actual.depthScaleStep, expected.depthScaleStep);
    EXPECT_FLOAT_EQ(actual.dragGain, expected.dragGain);
    EXPECT_FLOAT_EQ(actual.dragAnchorX, expected.dragAnchorX);
    EXPECT_FLOAT_EQ(actual.dragAnchorY, expected.dragAnchorY);
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        viewSettings = startView();
        // Six records 1, 10, 31 January, 5, 15 February, 1 March; steps of 5 days.
        const int dates[][2] = {{1, 1}, {1, 10}, {1, 31}, {2, 5}, {2, 15}, {3, 1}};
        for (int i = 0; i < 6; ++i) quakes[i].date.setDay(2001, dates[i][0], dates[i][1]);
        sceneArrays.quakes = quakes;
        sceneArrays.quakeCount = 6;
        setDateStepDays(5);
        timeWindow.endIndex = 6;
        timeWindow.windowStart.set(quakes[0].date);
        timeWindow.windowEnd.set(quakes[5].date);
    }
    void TearDown() override { resetSharedState(); }

    QuakeRecord quakes[6];
};

struct ViewKeyCase {
    unsigned char key;
    float startMagnitude;
    void (*change)(ViewSettings&);  // what the key does to the start view; null for nothing
};

TEST_F(ControlsTest, KeysChangeTheViewAsTheTableSays) {
    const std::vector<ViewKeyCase> cases = {
        {'0', 5.0f, [](ViewSettings& v) { v.minMagnitude = 0.0f; }},
        {'3', 0.0f, [](ViewSettings& v) { v.minMagnitude = 3.0f; }},
        {'4', 0.0f, [](ViewSettings& v) { v.minMagnitude = 4.0f; }},
        {'5', 0.0f, [](ViewSettings& v) { v.minMagnitude = 5.0f; }},
        {'6', 0.0f, [](ViewSettings& v) { v.minMagnitude = 6.0f; }},
        {'7', 3.0f, [](ViewSettings& v) { v.minMagnitude = 7.0f; }},
        {'1', 4.0f, nullptr},
        {'2', 4.0f, nullptr},
        {'8', 4.0f, nullptr},
        {'9', 4.0f, nullptr},
        {'a', 0.0f, [](ViewSettings& v) { v.zoom = 1.07f; }},
        {'A', 0.0f, [](ViewSettings& v) { v.zoom = 1.07f; }},
        {'z', 0.0f, [](ViewSettings& v) { v.zoom = 0.93f; }},
        {'Z', 0.0f, [](ViewSettings& v) { v.zoom = 0.93f; }},
        {'x', 0.0f, [](ViewSettings& v) { v.depthScale = 8.3f; }},
        {'X', 0.0f, [](ViewSettings& v) { v.depthScale = 8.3f; }},
        {'s', 0.0f, [](ViewSettings& v) { v.depthScale = 7.7f; }},
        {'S', 0.0f, [](ViewSettings& v) { v.depthScale = 7.7f; }},
        {'b', 4.0f, nullptr},
        {'q', 4.0f, nullptr},
        {' ', 4.0f, nullptr},
        {'\r', 4.0f, nullptr},
        {0, 4.0f, nullptr},
        {127, 4.0f, nullptr},
        {200, 4.0f, nullptr},
        {255, 4.0f, nullptr},
    };
    for (const ViewKeyCase& c : cases) {
        SCOPED_TRACE("key code " + std::to_string(c.key));
        viewSettings = startView();
        viewSettings.minMagnitude = c.startMagnitude;
        ViewSettings expected = viewSettings;
        if (c.change != nullptr) c.change(expected);
        const TimeWindow windowBefore = timeWindow;

        onKey(c.key, 17, 23);

        expectSameView(viewSettings, expected);
        EXPECT_EQ(timeWindow.playState, windowBefore.playState);
        EXPECT_EQ(timeWindow.firstIndex, windowBefore.firstIndex);
        EXPECT_EQ(timeWindow.endIndex, windowBefore.endIndex);
    }
}

struct WindowKeyCase {
    const char* keys;  // pressed in order from the whole catalogue, Stopped
    PlayState state;
    int firstIndex;
    int endIndex;
    const char* windowStart;
};

TEST_F(ControlsTest, TimeKeysDriveTheWindowInEitherCase) {
    const std::vector<WindowKeyCase> cases = {
        {"g", PlayState::Paused, 1, 4, "2001/01/06"},
        {"G", PlayState::Paused, 1, 4, "2001/01/06"},
        {"gh", PlayState::Paused, 0, 3, "2001/01/01"},
        {"GH", PlayState::Paused, 0, 3, "2001/01/01"},
        {"h", PlayState::Paused, 0, 3, "2001/01/01"},
        {"p", PlayState::Playing, 0, 3, "2001/01/01"},
        {"P", PlayState::Playing, 0, 3, "2001/01/01"},
        {"pg", PlayState::Paused, 1, 4, "2001/01/06"},
        {"gp", PlayState::Playing, 1, 4, "2001/01/06"},
        {"go", PlayState::Stopped, 0, 6, "2001/01/01"},
        {"pO", PlayState::Stopped, 0, 6, "2001/01/01"},
    };
    for (const WindowKeyCase& c : cases) {
        SCOPED_TRACE(std::string("keys ") + c.keys);
        timeWindow = TimeWindow();
        timeWindow.endIndex = 6;
        timeWindow.windowStart.set(quakes[0].date);
        timeWindow.windowEnd.set(quakes[5].date);
        for (const char* k = c.keys; *k != '\0'; ++k) onKey(static_cast<unsigned char>(*k), 0, 0);
        EXPECT_EQ(timeWindow.playState, c.state);
        EXPECT_EQ(timeWindow.firstIndex, c.firstIndex);
        EXPECT_EQ(timeWindow.endIndex, c.endIndex);
        EXPECT_STREQ(timeWindow.windowStart.text(), c.windowStart);
        expectSameView(viewSettings, startView());
    }
}

TEST_F(ControlsTest, ZoomAndDepthScaleStopAboveTheFloorWithoutClamping) {
    for (int i = 0; i < 14; ++i) onKey('z', 0, 0);
    EXPECT_NEAR(viewSettings.zoom, 0.02f, 1e-5f);
    const float zoomAtFloor = viewSettings.zoom;
    onKey('Z', 0, 0);
    EXPECT_EQ(viewSettings.zoom, zoomAtFloor);

    for (int i = 0; i < 26; ++i) onKey('s', 0, 0);
    EXPECT_NEAR(viewSettings.depthScale, 0.2f, 1e-4f);
    const float depthAtFloor = viewSettings.depthScale;
    onKey('S', 0, 0);
    EXPECT_EQ(viewSettings.depthScale, depthAtFloor);

    // A candidate of exactly the floor is not above it; a value is never set to the floor.
    EXPECT_EQ(stepDownAboveFloor(0.002f, 0.001f), 0.002f);
    EXPECT_EQ(stepDownAboveFloor(0.0025f, 0.001f), 0.0025f - 0.001f);
    EXPECT_EQ(stepDownAboveFloor(0.05f, 0.07f), 0.05f);

    // No ceiling: A and X go on growing.
    for (int i = 0; i < 1000; ++i) {
        onKey('a', 0, 0);
        onKey('x', 0, 0);
    }
    EXPECT_NEAR(viewSettings.zoom, zoomAtFloor + 70.0f, 0.01f);
    EXPECT_NEAR(viewSettings.depthScale, depthAtFloor + 300.0f, 0.05f);
}

TEST_F(ControlsTest, ArrowKeysPanAndOtherSpecialKeysDoNothing) {
    struct Case {
        int key;
        float panX;
        float panY;
    };
    const Case cases[] = {
        {GLUT_KEY_LEFT, 0.25f, 0.0f},     {GLUT_KEY_RIGHT, -0.25f, 0.0f},
        {GLUT_KEY_UP, 0.0f, -0.25f},      {GLUT_KEY_DOWN, 0.0f, 0.25f},
        {GLUT_KEY_PAGE_UP, 0.0f, 0.0f},   {GLUT_KEY_PAGE_DOWN, 0.0f, 0.0f},
        {GLUT_KEY_END, 0.0f, 0.0f},       {GLUT_KEY_INSERT, 0.0f, 0.0f},
        {GLUT_KEY_F1, 0.0f, 0.0f},        {GLUT_KEY_F12, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("special key " + std::to_string(c.key));
        viewSettings = startView();
        ViewSettings expected = startView();
        expected.panX = c.panX;
        expected.panY = c.panY;
        onSpecialKey(c.key, 5, 5);
        expectSameView(viewSettings, expected);
    }
}

TEST_F(ControlsTest, HomeRestoresOnlyTheStartUpView) {
    onKey('g', 0, 0);  // the window paused one step in
    ViewSettings changed = startView();
    changed.rotationX = 33.0f;
    changed.rotationY = -120.4f;
    changed.rotationZ = 7.0f;
    changed.panX = 1.5f;
    changed.panY = -0.75f;
    changed.panZ = 2.0f;
    changed.zoom = 0.02f;
    changed.depthScale = 14.6f;
    changed.minMagnitude = 6.0f;
    changed.zoomStep = 0.5f;
    changed.panStep = 1.0f;
    changed.depthScaleStep = 0.9f;
    changed.dragGain = 0.8f;
    changed.dragAnchorX = 120.0f;
    changed.dragAnchorY = 44.0f;
    viewSettings = changed;

    onSpecialKey(GLUT_KEY_HOME, 0, 0);

    ViewSettings expected = changed;
    expected.rotationX = expected.rotationY = expected.rotationZ = 0.0f;
    expected.panX = expected.panY = expected.panZ = 0.0f;
    expected.zoom = 1.0f;
    expected.depthScale = 8.0f;
    expectSameView(viewSettings, expected);
    EXPECT_EQ(viewSettings.zoom, 1.0f);
    EXPECT_EQ(viewSettings.depthScale, 8.0f);
    EXPECT_EQ(timeWindow.playState, PlayState::Paused);
    EXPECT_EQ(timeWindow.firstIndex, 1);
    EXPECT_EQ(timeWindow.endIndex, 4);
}

TEST_F(ControlsTest, WrapTakesOneTurnAtMost) {
    struct Case {
        float degrees;
        float wrapped;
    };
    const Case cases[] = {
        {0.0f, 0.0f},       {359.5f, 359.5f},   {360.0f, 360.0f},   {360.5f, 0.5f},
        {-360.0f, -360.0f}, {-360.5f, -0.5f},   {721.0f, 361.0f},   {-721.0f, -361.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(wrapOneTurn(c.degrees), c.wrapped);
    }
}

struct DragCase {
    const char* name;
    float anchorX;
    float anchorY;
    float rotationX;
    float rotationY;
    int x;
    int y;
    float expectedX;
    float expectedY;
    float tolerance;
};

TEST_F(ControlsTest, DragsTurnByTheMovementSinceTheAnchorAndWrapOnce) {
    // 900 pixels at a gain of 0.4f make exactly 360 in single precision.
    const DragCase cases[] = {
        {"one pixel right lowers rotationY", 100, 100, 0, 0, 101, 100, 0.0f, -0.4f, 0.0f},
        {"one pixel down lowers rotationX", 100, 100, 0, 0, 100, 101, -0.4f, 0.0f, 0.0f},
        {"left and up raise both", 100, 100, 10, 20, 90, 95, 12.0f, 24.0f, 1e-5f},
        {"exactly 360 stays", 0, 1000, 0, 0, 0, 100, 360.0f, 0.0f, 0.0f},
        {"360.4 wraps to about 0.4", 0, 1001, 0, 0, 0, 100, 0.4f, 0.0f, 1e-4f},
        {"exactly -360 stays", 100, 0, 0, 0, 1000, 0, 0.0f, -360.0f, 0.0f},
        {"below -360 gains a turn", 0, 0, -359.8f, 0, 0, 1, -0.2f, 0.0f, 1e-4f},
        {"above 720 wraps only once", 2000, 2000, 0, 0, 100, 100, 400.0f, 400.0f, 1e-3f},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        viewSettings = startView();
        viewSettings.dragAnchorX = c.anchorX;
        viewSettings.dragAnchorY = c.anchorY;
        viewSettings.rotationX = c.rotationX;
        viewSettings.rotationY = c.rotationY;
        onMouseDrag(c.x, c.y);
        if (c.tolerance == 0.0f) {
            EXPECT_EQ(viewSettings.rotationX, c.expectedX);
            EXPECT_EQ(viewSettings.rotationY, c.expectedY);
        } else {
            EXPECT_NEAR(viewSettings.rotationX, c.expectedX, c.tolerance);
            EXPECT_NEAR(viewSettings.rotationY, c.expectedY, c.tolerance);
        }
        EXPECT_EQ(viewSettings.dragAnchorX, static_cast<float>(c.x));
        EXPECT_EQ(viewSettings.dragAnchorY, static_cast<float>(c.y));
        EXPECT_EQ(viewSettings.zoom, 1.0f);
    }
}

TEST_F(ControlsTest, OnlyALeftPressSetsTheAnchor) {
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 40, 60);
    EXPECT_EQ(viewSettings.dragAnchorX, 40.0f);
    EXPECT_EQ(viewSettings.dragAnchorY, 60.0f);

    const int others[][2] = {{GLUT_LEFT_BUTTON, GLUT_UP},
                             {GLUT_RIGHT_BUTTON, GLUT_DOWN},
                             {GLUT_RIGHT_BUTTON, GLUT_UP},
                             {GLUT_MIDDLE_BUTTON, GLUT_DOWN},
                             {GLUT_MIDDLE_BUTTON, GLUT_UP}};
    for (const auto& press : others) {
        SCOPED_TRACE("button " + std::to_string(press[0]) + " state " + std::to_string(press[1]));
        onMouseButton(press[0], press[1], 300, 200);
        EXPECT_EQ(viewSettings.dragAnchorX, 40.0f);
        EXPECT_EQ(viewSettings.dragAnchorY, 60.0f);
    }
    expectSameView(viewSettings, [] {
        ViewSettings v = startView();
        v.dragAnchorX = 40.0f;
        v.dragAnchorY = 60.0f;
        return v;
    }());

    // A drag with another button held turns from the anchor the last press left.
    onMouseDrag(50, 60);
    EXPECT_EQ(viewSettings.rotationY, -4.0f);
    EXPECT_EQ(viewSettings.dragAnchorX, 50.0f);
}

TEST_F(ControlsTest, EscapeSaysGoodbyeAndExitsWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fixed name, not a scratch folder: the threadsafe death test runs the test again
    // in a fresh process, which must write where this one reads.
    const std::string outputPath = ::testing::TempDir() + "controls-escape-output.txt";
    EXPECT_EXIT(
        {
            if (std::freopen(outputPath.c_str(), "w", stdout) == nullptr) std::_Exit(3);
            timeWindow.playState = PlayState::Playing;
            onKey(27, 0, 0);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream output(outputPath);
    std::stringstream text;
    text << output.rdbuf();
    EXPECT_EQ(text.str(), "Exiting...\n\n");
    std::remove(outputPath.c_str());
}

}  // namespace

namespace {

TEST_F(ControlsTest, FFitsEveryViewAndTheKeysThenStepInProportion) {
    // A world's coast: 360 by 180 degrees about the origin, quakes down to 700 km.
    MapPoint corners[2] = {{-180.0f, -90.0f, 0}, {180.0f, 90.0f, 1}};
    sceneArrays.coastPoints = corners;
    sceneArrays.coastPointCount = 2;
    for (QuakeRecord& quake : quakes) quake.position = {0.0f, 0.0f, 700.0f};
    sceneArrays.depthDivisor = -700.0f;
    viewSettings.rotationX = -20.0f;
    viewSettings.minMagnitude = 5.0f;

    onKey('f', 0, 0);

    const ViewSettings fitted = viewSettings;
    EXPECT_LT(fitted.zoom, 0.1f);
    EXPECT_GT(fitted.zoom, 0.02f);
    EXPECT_EQ(fitted.rotationX, -20.0f) << "the turn stays";
    EXPECT_EQ(fitted.minMagnitude, 5.0f);
    // The deepest quake at a tenth of the 360-degree side.
    EXPECT_NEAR(-quakeHeight(700.0f, fitted.depthScale, sceneArrays.depthDivisor), 36.0f, 1e-3);
    for (int view : {topDownView, southView, eastView}) EXPECT_LT(fixedViewFrames[view].scale, 0.1f) << view;
    EXPECT_TRUE(fitted.stepsInProportion);

    onKey('a', 0, 0);
    EXPECT_FLOAT_EQ(viewSettings.zoom, fitted.zoom * 1.07f);
    onKey('z', 0, 0);
    EXPECT_FLOAT_EQ(viewSettings.zoom, fitted.zoom * 1.07f * 0.93f);
    onKey('x', 0, 0);
    EXPECT_FLOAT_EQ(viewSettings.depthScale, fitted.depthScale * (1.0f + 0.3f / 8.0f));
    onKey('s', 0, 0);
    EXPECT_FLOAT_EQ(viewSettings.depthScale, fitted.depthScale * (1.0f + 0.3f / 8.0f) * (1.0f - 0.3f / 8.0f));

    // Home keeps its meaning: the start-up view, which under --fit is the fitted one.
    onSpecialKey(GLUT_KEY_HOME, 0, 0);
    EXPECT_EQ(viewSettings.zoom, startZoom);
    EXPECT_EQ(viewSettings.depthScale, startDepthScale);
    homeView = fitted;
    onSpecialKey(GLUT_KEY_HOME, 0, 0);
    EXPECT_EQ(viewSettings.zoom, fitted.zoom);
    EXPECT_EQ(viewSettings.panZ, fitted.panZ);
    EXPECT_EQ(viewSettings.depthScale, fitted.depthScale);
    EXPECT_EQ(viewSettings.rotationX, fitted.rotationX);
}

}  // namespace
