// The status texts and their bounds, and the window table.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "draw/Cameras.h"
#include "draw/StatusLine.h"

namespace {

TEST(StatusTexts, ReadAsTheStatusLineShowsThem) {
    struct Row {
        float minMagnitude;
        const char* start;
        const char* end;
        const char* magnitudeText;
        const char* dateText;
    };
    const Row rows[] = {
        {0.0f, "1995/03/07", "1995/04/06", "Magnitude >= 0", "1995/03/07 - 1995/04/06"},
        {5.0f, "2000/01/01", "2000/01/31", "Magnitude >= 5", "2000/01/01 - 2000/01/31"},
        {7.9f, "01/01/01", "01/01/01", "Magnitude >= 7", "01/01/01 - 01/01/01"},   // truncated
        {-0.5f, "", "", "Magnitude >= 0", " - "},                                   // towards zero
        {-10.0f, "x", "y", "Magnitude >= -10", "x - y"},
        {100.0f, "x", "y", "Magnitude >= 100", "x - y"},
        {1e20f, "x", "y", "Magnitude >= 2147483647", "x - y"},
        {-1e20f, "x", "y", "Magnitude >= -2147483648", "x - y"},
        {std::numeric_limits<float>::quiet_NaN(), "x", "y", "Magnitude >= 0", "x - y"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.magnitudeText);
        StatusTexts texts;
        formStatusTexts(texts, row.minMagnitude, row.start, row.end);
        EXPECT_STREQ(texts.magnitudeText, row.magnitudeText);
        EXPECT_STREQ(texts.dateText, row.dateText);
    }
}

// A movie's label shows the minimum the filter used; whole minimums read as the
// viewer's, so every frame recorded with one is the viewer's picture.
TEST(StatusTexts, AsFilteredShowsTheDecimals) {
    const std::pair<float, const char*> rows[] = {
        {4.5f, "Magnitude >= 4.5"}, {2.25f, "Magnitude >= 2.25"}, {-0.5f, "Magnitude >= -0.5"},
        {4.0f, "Magnitude >= 4"},   {0.0f, "Magnitude >= 0"},     {std::numeric_limits<float>::quiet_NaN(), "Magnitude >= 0"},
    };
    for (const auto& [minMagnitude, text] : rows) {
        SCOPED_TRACE(text);
        StatusTexts texts;
        formStatusTexts(texts, minMagnitude, "a", "b", MagnitudeLabel::asFiltered);
        EXPECT_STREQ(texts.magnitudeText, text);
    }
}

TEST(StatusTexts, StayInsideTheirBuffersWhateverTheInput) {
    // Surrounded by guard bytes: nothing may be written past either text.
    struct Guarded {
        StatusTexts texts;
        char guard[16];
    } guarded;
    std::memset(&guarded, 'G', sizeof guarded);
    const std::string longDate(40, '9');
    formStatusTexts(guarded.texts, static_cast<float>(INT_MIN), longDate.c_str(), longDate.c_str());
    EXPECT_EQ(std::strlen(guarded.texts.dateText), static_cast<size_t>(dateTextSize - 1));
    EXPECT_EQ(std::string(guarded.texts.dateText), longDate.substr(0, dateTextSize - 1));
    EXPECT_LT(std::strlen(guarded.texts.magnitudeText), static_cast<size_t>(magnitudeTextSize));
    EXPECT_EQ(std::string(guarded.guard, sizeof guarded.guard), std::string(sizeof guarded.guard, 'G'));
}

TEST(ViewLayouts, HoldTheFourWindowsInTheirOrderOfCreation) {
    struct Row {
        const char* title;
        int width, height, x, y;
        Camera camera;
    };
    const Row rows[viewCount] = {
        {"Quellith", 650, 650, 0, 0, {0.0, -10.0, 15.0, 0.0, 1.0, 0.0}},
        {"top down", 200, 200, 660, 0, {0.0, 0.0, 15.0, 0.0, 1.0, 0.0}},
        {"S looking N", 200, 200, 660, 230, {0.0, -24.0, 0.00001, 0.0, 1.0, 0.0}},
        {"E looking W", 200, 200, 660, 455, {21.0, 0.0, 0.0001, -1.0, 0.0, 0.0}},
    };
    for (int view = 0; view < viewCount; ++view) {
        const Row& row = rows[view];
        const ViewLayout& layout = viewLayouts[view];
        SCOPED_TRACE(row.title);
        EXPECT_STREQ(layout.title, row.title);
        EXPECT_EQ(layout.width, row.width);
        EXPECT_EQ(layout.height, row.height);
        EXPECT_EQ(layout.x, row.x);
        EXPECT_EQ(layout.y, row.y);
        EXPECT_EQ(layout.camera.eyeX, row.camera.eyeX);
        EXPECT_EQ(layout.camera.eyeY, row.camera.eyeY);
        EXPECT_EQ(layout.camera.eyeZ, row.camera.eyeZ);
        EXPECT_EQ(layout.camera.upX, row.camera.upX);
        EXPECT_EQ(layout.camera.upY, row.camera.upY);
        EXPECT_EQ(layout.camera.upZ, row.camera.upZ);
    }
}

}  // namespace
