// Fixture for drawing tests in real GLUT windows on Mesa: the program's own
// createWindows opens the four windows once per process, and every test
// starts from reset shared state (window ids kept) and a scene of its own.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "SharedState.h"

class GlWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Makes window current and sets an orthographic projection that maps the
    // cube of +-10 scene units onto its whole viewport (see toWindowX/Y/Z).
    static void useOrthographicView(int window);
    // Window x and y of a scene point under useOrthographicView in a
    // size x size window; window z in 0..1.
    static float toWindowX(float sceneX, int size) { return (sceneX + 10.0f) / 20.0f * size; }
    static float toWindowY(float sceneY, int size) { return (sceneY + 10.0f) / 20.0f * size; }
    static float toWindowZ(float sceneZ) { return (1.0f - sceneZ / 10.0f) / 2.0f; }

    // Points sceneArrays at the test's own records (kept alive by the fixture).
    void setQuakes(std::vector<QuakeRecord> records);
    void setCoast(std::vector<MapPoint> points);
    void setCities(std::vector<CityRecord> records);

    static QuakeRecord quake(float x, float y, float depth, float magnitude);
    static CityRecord city(float x, float y, const char* name);

private:
    std::vector<QuakeRecord> quakes;
    std::vector<MapPoint> coast;
    std::vector<CityRecord> cities;
};
