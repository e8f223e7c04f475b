// The viewer's own keys called as GLUT calls them: each changes the section, the
// pick or the list and nothing of the view or the time window, and the band's
// and the exaggeration's steps stay within their limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ControlsHelp.h"
#include "Controls.h"
#include "SectionWindow.h"
#include "SharedState.h"

namespace {

class SectionControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        viewSettings.zoom = 1.0f;
        viewSettings.zoomStep = 0.07f;
        viewSettings.depthScale = 8.0f;
        // A quake every 20 km east along the equator from 0 to 180 km, each 10 km
        // further north: a band of 50 km about the equator holds the first five.
        for (int i = 0; i < 10; ++i) {
            quakes[i].date.setDay(2001, 1, 1 + i);
            quakes[i].position = SpacePoint{static_cast<float>(i * 20.0 / 111.195), static_cast<float>(i * 10.0 / 111.195),
                                            5.0f};
            quakes[i].magnitude = 4.0f;
        }
        sceneArrays.quakes = quakes;
        sceneArrays.quakeCount = 10;
        timeWindow.endIndex = 10;
        SectionLine line;
        ASSERT_TRUE(parseSectionLine("0,0,0,2", line));
        openSection(line);
    }
    void TearDown() override { resetSharedState(); }

    QuakeRecord quakes[10];
};

TEST_F(SectionControlsTest, TheKeysChangeTheSectionAndNothingOfTheView) {
    const struct {
        const char* keys;
        bool open;
        double halfWidthKm;
        size_t inBand;
        bool armed;
        bool listed;
    } rows[] = {
        {"", true, 50.0, 5, false, false},
        {"]", true, 100.0, 10, false, false},
        {"[[", true, 12.5, 2, false, false},
        {"c", true, 50.0, 5, true, false},
        {"C", false, 50.0, 0, false, false},
        {"?", true, 50.0, 5, false, true},
        {"??", true, 50.0, 5, false, false},
    };
    const ViewSettings before = viewSettings;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("keys \"") + row.keys + "\"");
        SectionLine line;
        ASSERT_TRUE(parseSectionLine("0,0,0,2", line));
        openSection(line);
        viewerMarks.controlsShown = false;
        const uint32_t marks = viewerMarks.generation;
        for (const char* k = row.keys; *k != '\0'; ++k) onKey(static_cast<unsigned char>(*k), 0, 0);
        EXPECT_EQ(viewerSection.open, row.open);
        if (row.open) {
            EXPECT_EQ(viewerSection.shown.line.halfWidthKm, row.halfWidthKm);
        }
        EXPECT_EQ(viewerSection.shown.quakes.index.size(), row.inBand);
        EXPECT_EQ(viewerSection.armed, row.armed);
        EXPECT_EQ(viewerMarks.controlsShown, row.listed);
        if (*row.keys != '\0') {
            EXPECT_NE(viewerMarks.generation, marks) << "the windows showing marks draw again";
        }
        EXPECT_EQ(viewSettings.zoom, before.zoom);
        EXPECT_EQ(viewSettings.depthScale, before.depthScale);
        EXPECT_EQ(viewSettings.rotationX, before.rotationX);
        EXPECT_EQ(timeWindow.firstIndex, 0);
        EXPECT_EQ(timeWindow.endIndex, 10);
    }
}

TEST(SectionStepsTest, TheBandAndTheExaggerationStayWithinTheirLimits) {
    EXPECT_EQ(steppedHalfWidth(50.0, 2.0), 100.0);
    EXPECT_EQ(steppedHalfWidth(50.0, 0.5), 25.0);
    EXPECT_EQ(steppedHalfWidth(0.15, 0.5), narrowestHalfWidthKm);
    EXPECT_EQ(steppedHalfWidth(4000.0, 2.0), widestHalfWidthKm);
    EXPECT_NEAR(steppedExaggeration(steppedExaggeration(1.0, true), true), 2.0, 1e-12);
    EXPECT_NEAR(steppedExaggeration(1.0, false), 1.0 / std::sqrt(2.0), 1e-12);
    EXPECT_EQ(steppedExaggeration(60.0, true), 64.0);
    EXPECT_EQ(steppedExaggeration(0.13, false), 0.125);
}

TEST_F(SectionControlsTest, TheListShowsTheValuesNow) {
    onKey('a', 0, 0);
    onKey('5', 0, 0);
    onKey(']', 0, 0);
    std::string list;
    for (const std::string& line : controlsListLines(viewSettings, timeWindow, 8, 30, sceneLooks, viewerSection))
        list += line + "\n";
    for (const char* value : {"1.07", ">= 5", "8.0", "8 days a step", "30 days", "half-width 100.0 km", "stopped",
                              "colour by magnitude", "write section.csv", "pick the quake under it"}) {
        EXPECT_NE(list.find(value), std::string::npos) << value << " in\n" << list;
    }
}

}  // namespace
