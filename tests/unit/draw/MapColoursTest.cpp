// Colours as the command line names them, and the contrast between two colours.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "draw/MapColours.h"
#include "draw/QuakeLooks.h"

namespace {

TEST(MapColours, NamesAndHexReadAndAnythingElseIsRefused) {
    struct Row {
        const char* text;
        bool read;
        float red, green, blue;
    };
    const Row rows[] = {
        {"#3b4a2f", true, 0x3b / 255.0f, 0x4a / 255.0f, 0x2f / 255.0f},
        {"#FFF", true, 1.0f, 1.0f, 1.0f},
        {"MidnightBlue", true, 0x19 / 255.0f, 0x19 / 255.0f, 0x70 / 255.0f},
        {"grey", true, 0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f},
        {"#12345", false, 0, 0, 0},
        {"#12345g", false, 0, 0, 0},
        {"chartreuse-ish", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Colour colour{-1, -1, -1};
        EXPECT_EQ(colourOf(row.text, colour), row.read);
        if (row.read) {
            EXPECT_FLOAT_EQ(colour.red, row.red);
            EXPECT_FLOAT_EQ(colour.green, row.green);
            EXPECT_FLOAT_EQ(colour.blue, row.blue);
        }
    }
}

TEST(MapColours, ContrastRunsFromOneToTwentyOne) {
    const Colour black{0, 0, 0}, white{1, 1, 1}, grey{0.5f, 0.5f, 0.5f};
    EXPECT_DOUBLE_EQ(contrastRatio(white, black), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(black, white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(grey, grey), 1.0);
    // The guidelines' own figure: mid grey (#777777) on white is about 4.48:1.
    EXPECT_NEAR(contrastRatio(Colour{0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f}, white), 4.48, 0.01);
    EXPECT_DOUBLE_EQ(relativeLuminance(white), 1.0);
}

}  // namespace

namespace {

TEST(MapColours, TheDeepestDepthColourReadsOnItsBackground) {
    const Colour black{0, 0, 0}, white{1, 1, 1}, darkSea{0x0b / 255.0f, 0x1d / 255.0f, 0x33 / 255.0f};
    // viridis from 0.15, as the depth map ran, is 2.0:1 on black: too dark for a projector.
    EXPECT_LT(contrastRatio(viridisColour(viridisDarkEnd), black), 2.1);
    for (const Colour& background : {black, darkSea}) {
        const float darkEnd = readableDepthDarkEnd(background);
        SCOPED_TRACE(darkEnd);
        EXPECT_GE(contrastRatio(depthColour(600.0f, 0.0f, 20.0f, darkEnd), background), readableContrast);
        EXPECT_LT(contrastRatio(depthColour(600.0f, 0.0f, 20.0f, darkEnd - 0.01f), background), readableContrast)
            << "no darker than it must";
    }
    EXPECT_EQ(readableDepthDarkEnd(white), viridisDarkEnd) << "on white the dark end reads as it is";
    // The legend's bar ends on the same colour as the deepest quake.
    SceneLooks looks;
    looks.colourBy = ColourBy::depth;
    looks.shallowKm = 0.0f;
    looks.deepKm = 20.0f;
    looks.depthDarkEnd = readableDepthDarkEnd(black);
    const Colour end = legendScaleColour(looks, 1.0f), deepest = viridisColour(looks.depthDarkEnd);
    EXPECT_FLOAT_EQ(end.red, deepest.red);
    EXPECT_FLOAT_EQ(end.green, deepest.green);
}

TEST(MapColours, TheDefaultDepthRangeIsWhereMostQuakesLieInRoundNumbers) {
    const auto rangeOf = [](const std::vector<float>& depths) {
        std::vector<QuakeRecord> quakes(depths.size());
        for (size_t i = 0; i < depths.size(); ++i) quakes[i].position.depth = depths[i];
        SceneLooks looks;
        looks.shallowKm = -1000.0f;
        looks.deepKm = -1000.0f;
        robustDepthRange(quakes.data(), static_cast<int>(quakes.size()), looks);
        return std::make_pair(looks.shallowKm, looks.deepKm);
    };
    // California's shape: nearly all 0 to 20 km, a few above sea level and a few deep ones.
    std::vector<float> california;
    for (int i = 0; i < 1000; ++i) california.push_back(0.5f + 15.0f * static_cast<float>(i % 100) / 100.0f);
    for (float outlier : {-3.0f, -2.5f, 82.0f, 75.0f, 60.0f}) california.push_back(outlier);
    EXPECT_EQ(rangeOf(california), std::make_pair(0.0f, 20.0f));
    std::vector<float> tonga;
    for (int i = 0; i <= 600; ++i) tonga.push_back(static_cast<float>(i) + 5.0f);
    EXPECT_EQ(rangeOf(tonga), std::make_pair(0.0f, 600.0f));
    EXPECT_EQ(rangeOf({10.0f, 10.0f, 10.0f}), std::make_pair(-1000.0f, -1000.0f)) << "no width: left as it was";
    EXPECT_EQ(rangeOf({}), std::make_pair(-1000.0f, -1000.0f));
}

}  // namespace
