// Colours as the command line names them, and the contrast between two colours.
#include <gtest/gtest.h>

#include <string>

#include "draw/MapColours.h"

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
