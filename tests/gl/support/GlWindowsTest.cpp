// The GL fixture: four real windows per test process, shared state reset per test.
#include "gl/support/GlWindowsTest.h"

#include <GL/glut.h>

#include <cstring>

#include "Windows.h"

namespace {
// Keeps the ids of the four windows for the whole process, so that suites share them and each test
// gets them back along with fixed view values. SetUpTestSuite fills the ids before SetUp copies
// them into the shared globals; the setters then point sceneArrays at vectors the fixture owns.
int createdWindows[4] = {0, 0, 0, 0};
}

void GlWindowsTest::SetUpTestSuite() {
    // GLUT numbers windows from 1, so a nonzero id means an earlier suite has already opened them.
    if (createdWindows[0] != 0) return;
    static char programName[] = "tremvis-gl-test";
    static char* argv[] = {programName, nullptr};
    int argc = 1;
    createWindows(argc, argv);
    createdWindows[0] = mainWindow;
    createdWindows[1] = topDownWindow;
    createdWindows[2] = southWindow;
    createdWindows[3] = eastWindow;
}

void GlWindowsTest::SetUp() {
    resetSharedState();
    mainWindow = createdWindows[0];
    topDownWindow = createdWindows[1];
    southWindow = createdWindows[2];
    eastWindow = createdWindows[3];
    viewSettings.zoom = 1.0f;
    viewSettings.depthScale = 8.0f;
    sceneArrays.depthDivisor = -40.0f;
}

void GlWindowsTest::TearDown() {
    resetSharedState();
}

void GlWindowsTest::useOrthographicView(int window) {
    glutSetWindow(window);
    glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies the current matrix, so without this a second call would compound the
    // projection.
    glLoadIdentity();
    glOrtho(-10.0, 10.0, -10.0, 10.0, -10.0, 10.0);
}

void GlWindowsTest::setQuakes(std::vector<QuakeRecord> records) {
    // The pointer and count are taken after the move, because they must describe the new contents.
    quakes = std::move(records);
    sceneArrays.quakes = quakes.data();
    sceneArrays.quakeCount = static_cast<int>(quakes.size());
    timeWindow.firstIndex = 0;
    timeWindow.endIndex = sceneArrays.quakeCount;
}

void GlWindowsTest::setCoast(std::vector<MapPoint> points) {
    coast = std::move(points);
    sceneArrays.coastPoints = coast.data();
    sceneArrays.coastPointCount = static_cast<int>(coast.size());
}

void GlWindowsTest::setCities(std::vector<CityRecord> records) {
    cities = std::move(records);
    sceneArrays.cities = cities.data();
    sceneArrays.cityCount = static_cast<int>(cities.size());
}

QuakeRecord GlWindowsTest::quake(float x, float y, float depth, float magnitude) {
    QuakeRecord record;
    record.time = ClockTime{0, 0, 0, 0};
    record.position = SpacePoint{x, y, depth};
    record.magnitude = magnitude;
    // Magnitude 8 gives 0, 5.5 gives 0.5 and 3 gives 1; values outside 3 to 8 are not clamped.
    record.shade = static_cast<float>((8.0 - magnitude) / 5.0);
    return record;
}

CityRecord GlWindowsTest::city(float x, float y, const char* name) {
    CityRecord record{};
    record.position = MapPoint{x, y, 0};
    std::strncpy(record.name, name, cityNameLength);
    return record;
}
