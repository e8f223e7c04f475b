// The overlay without GL: text through the real font, its masks and blending, and
// the layout in proportion to the frame, laid over plain pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ToolError.h"
#include "movie/FrameOverlay.h"
#include "draw/OverlayText.h"

namespace {

TEST(OverlayText, CodePointsReadUtf8AndLatin1) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<uint32_t> points;
    };
    const Row rows[] = {
        {"ascii", "M7", {'M', '7'}},
        {"UTF-8", "R\xC3\xADo \xE2\x80\x93 \xF0\x9F\x8C\x8B", {'R', 0xED, 'o', ' ', 0x2013, ' ', 0x1F30B}},
        {"Latin-1", "R\xEDo", {'R', 0xED, 'o'}},
        {"overlong", "\xC0\xAF", {0xC0, 0xAF}},
        {"surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
        {"cut short", "a\xE2\x80", {'a', 0xE2, 0x80}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(codePoints(row.text), row.points);
    }
}

// The bounding box of the pixels that are not black.
struct Inked {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int height() const { return bottom - top + 1; }
};

Inked inked(const std::vector<uint8_t>& rgba, int width, int left, int top, int right, int bottom) {
    Inked box;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

TEST(OverlayText, TextScalesWithItsSizeAndGrowsIntoAnOutline) {
    OverlayFont font(overlayFontPath);
    const TextMask small = font.render("Landers 1992", 20);
    const TextMask large = font.render("Landers 1992", 40);
    EXPECT_GT(small.width, 60);
    EXPECT_NEAR(large.width, 2 * small.width, 4);
    EXPECT_NEAR(large.height, 2 * small.height, 2);
    EXPECT_TRUE(std::any_of(small.coverage.begin(), small.coverage.end(), [](uint8_t c) { return c == 255; }));
    EXPECT_EQ(font.render("", 20).width, 0);
    EXPECT_EQ(font.textWidth("Landers 1992", 40), large.width);

    TextMask dot;
    dot.width = dot.height = 3;
    dot.coverage = {0, 0, 0, 0, 200, 0, 0, 0, 0};
    const TextMask grown = grownMask(dot, 2);
    EXPECT_EQ(grown.width, 7);
    EXPECT_EQ(grown.height, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(grown.coverage[static_cast<size_t>(y) * 7 + x], x >= 1 && x <= 5 && y >= 1 && y <= 5 ? 200 : 0)
                << x << "," << y;

    OverlayFont missing("/nonexistent/font.ttf");
    EXPECT_FALSE(missing.opened());
    EXPECT_NE(missing.why().find("fonts-dejavu-core"), std::string::npos);
    EXPECT_EQ(missing.render("M", 20).width, 0) << "a font that did not open draws nothing";
}

TEST(OverlayLayout, SizesAndLegendFollowTheFrameHeight) {
    const OverlaySizes at1080 = overlaySizes(1080);
    EXPECT_EQ(at1080.title, 54);
    EXPECT_EQ(at1080.stamp, 59);
    EXPECT_EQ(at1080.legend, 26);
    EXPECT_EQ(at1080.margin, 27);
    EXPECT_EQ(dateStampText([] {
                  CalendarDate date;
                  date.setDay(1992, 6, 28);
                  return date;
              }()),
              "28 Jun 1992");
    EXPECT_NEAR(crossPixelsPerUnit(650, 1.0f), 31.2f, 0.1f);
    EXPECT_NEAR(crossPixelsPerUnit(1300, 2.0f), 4.0f * crossPixelsPerUnit(650, 1.0f), 0.01f);

    struct Frame {
        int width, height;
    };
    int previousPanelHeight = 0;
    for (const Frame frame : {Frame{650, 650}, Frame{1920, 1080}, Frame{3840, 2160}}) {
        SCOPED_TRACE(frame.width);
        const LegendGeometry legend =
            legendGeometry(frame.width, frame.height, 80, 100, crossPixelsPerUnit(frame.height, 1.0f));
        const PixelRect& panel = legend.panel;
        EXPECT_GE(panel.left, 0);
        EXPECT_LE(panel.left + panel.width, frame.width);
        EXPECT_LE(panel.top + panel.height, frame.height);
        EXPECT_GE(legend.bar.left, panel.left);
        EXPECT_LE(legend.bar.left + legend.bar.width, panel.left + panel.width);
        ASSERT_EQ(legend.crosses.size(), 3u);
        for (const LegendCross& cross : legend.crosses) {
            EXPECT_GE(cross.centreX - cross.halfLength, panel.left);
            EXPECT_LE(cross.centreX + cross.halfLength, panel.left + panel.width);
        }
        EXPECT_LT(legend.crosses[0].halfLength, legend.crosses[2].halfLength);
        EXPECT_LT(legend.crossNamesTop, panel.top + panel.height);
        if (previousPanelHeight > 0 && frame.height == 2160) {
            EXPECT_NEAR(panel.height, 2 * previousPanelHeight, 6);
        }
        previousPanelHeight = panel.height;
    }

    SceneLooks depth;
    depth.colourBy = ColourBy::depth;
    depth.shallowKm = 0.0f;
    depth.deepKm = 30.0f;
    const LegendScale scale = legendScale(depth, 30);
    EXPECT_EQ(scale.heading, "Depth, km (viridis)");
    ASSERT_EQ(scale.ticks.size(), 3u);
    EXPECT_EQ(scale.ticks[1].text, "15");
    EXPECT_EQ(legendScale(SceneLooks{}, 30).ticks.front().text, "3");
}

// Over a black frame: the title at the top left in white with its outline, the stamp
// at the top right, the legend beneath it, and the rest of the frame untouched;
// twice the height gives text twice as tall.
TEST(FrameOverlay, LaysTextWhereTheLayoutSaysAndScalesIt) {
    OverlayContent content;
    content.title = "Landers";
    content.dateStamp = true;
    content.legend = true;
    CalendarDate end;
    end.setDay(1992, 7, 12);
    int titleHeight = 0;
    for (int size : {650, 1300}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
        FrameOverlay overlay(content, size, size);
        overlay.draw({size, size, rgba.data()}, end);
        const Inked title = inked(rgba, size, 0, 0, size / 2, size / 6);
        ASSERT_GE(title.right, 0);
        EXPECT_GE(title.left, overlaySizes(size).margin - 3);
        if (titleHeight > 0) {
            EXPECT_NEAR(title.height(), 2 * titleHeight, 4);
        }
        titleHeight = title.height();
        const Inked stamp = inked(rgba, size, size / 2, 0, size, size / 10);
        EXPECT_GT(stamp.right, size - overlaySizes(size).margin - size / 50);
        EXPECT_LE(stamp.right, size - overlaySizes(size).margin + 2);
        EXPECT_EQ(inked(rgba, size, 0, size / 2, size, size).right, -1) << "nothing below the middle";
        const uint8_t* white = nullptr;
        for (size_t i = 0; i < rgba.size() / 2 && white == nullptr; i += 4)
            if (rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255) white = &rgba[i];
        EXPECT_NE(white, nullptr);
    }
}

bool meet(const PixelRect& a, const PixelRect& b) {
    return a.width > 0 && b.width > 0 && a.left < b.left + b.width && b.left < a.left + a.width &&
           a.top < b.top + b.height && b.top < a.top + a.height;
}

// The title and the date stamp share the top of the frame: at 650x650 a title of a
// usual length met the stamp, one drawn over the other.
TEST(OverlayLayout, TitleSubtitleAndStampNeverMeet) {
    EXPECT_EQ(fittedTextSize(300, 40, 400, 20), 40);
    EXPECT_EQ(fittedTextSize(400, 40, 300, 20), 30);
    EXPECT_EQ(fittedTextSize(400, 40, 100, 20), 20);
    EXPECT_EQ(fittedTextSize(400, 40, -5, 20), 20);

    struct Row {
        int width, height;
        const char* title;
        bool dateStamp, legend;
        bool fullSize;    // the title keeps its size
        bool stampMoves;  // the stamp stands below the title and subtitle
    };
    OverlayFont font(overlayFontPath);
    const std::string longTitle = "Earthquakes of California and Nevada, forty years of the ANSS catalogue";
    const Row rows[] = {
        {650, 650, "California, 1979-2019", true, true, false, false},
        {650, 650, "Landers", true, true, true, false},
        {650, 650, longTitle.c_str(), true, true, false, true},
        {650, 650, longTitle.c_str(), false, true, false, true},
        {1920, 1080, "California, 1979-2019", true, true, true, false},
        {3840, 2160, "California, 1979-2019", true, true, true, false},
        {300, 400, "California, 1979-2019", true, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " " + row.title);
        OverlayContent content;
        content.title = row.title;
        content.subtitle = "ANSS ComCat, M2.5 and above";
        content.dateStamp = row.dateStamp;
        content.legend = row.legend;
        content.looks.colourBy = ColourBy::depth;
        const FrameOverlay overlay(content, row.width, row.height);
        const OverlayPlaces& places = overlay.places();
        const OverlaySizes sizes = overlaySizes(row.height);
        EXPECT_EQ(places.titleSize == sizes.title, row.fullSize);
        if (!row.stampMoves) {
            EXPECT_GE(places.titleSize, sizes.subtitle);
        }
        const int headingWidth = font.textWidth(legendScale(content.looks, 30).heading, sizes.legend);
        const PixelRect legend =
            legendGeometry(row.width, row.height, places.legendTop, headingWidth, crossPixelsPerUnit(row.height, 1.0f))
                .panel;
        for (const PixelRect& text : {places.title, places.subtitle}) {
            EXPECT_LE(text.left + text.width, row.width - sizes.margin);
            EXPECT_FALSE(meet(text, places.stamp));
            if (row.legend) {
                EXPECT_FALSE(meet(text, legend));
            }
        }
        const int rightTop = row.dateStamp ? places.stamp.top : places.legendTop;
        EXPECT_EQ(rightTop > places.subtitle.top, row.stampMoves);
        if (row.dateStamp) {
            EXPECT_GE(places.legendTop, places.stamp.top + places.stamp.height);
        }
    }
}

}  // namespace
