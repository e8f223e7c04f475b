// The timeline's plot without GL: its parts at the window's sizes, where quakes and
// clicks land on its axes, the ticks of three spans, and the dots' pixels and counts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw/TimelinePlot.h"

namespace {

QuakeRecord quakeAt(int year, int month, int day, int hour, float magnitude) {
    QuakeRecord quake{};
    quake.date.setDay(year, month, day);
    quake.time = ClockTime{hour, 0, 0, 0};
    quake.magnitude = magnitude;
    quake.shade = (8.0f - magnitude) / 5.0f;
    return quake;
}

std::vector<std::string> texts(const std::vector<AxisTick>& ticks) {
    std::vector<std::string> out;
    for (const AxisTick& tick : ticks) out.push_back(tick.text);
    return out;
}

TEST(TimelinePlot, PartsOfTheWindowAndOfANarrowOne) {
    const TimelineLayout wide = timelineLayout(650, 200);
    EXPECT_EQ(wide.plot.left, 34);
    EXPECT_EQ(wide.plot.bottom, 16);
    EXPECT_EQ(wide.plot.width, 372);
    EXPECT_EQ(wide.plot.height, 176);
    EXPECT_EQ(wide.panel.left, 450);
    EXPECT_EQ(wide.panel.width, 200);
    // The count labels fit between the plot and the panel.
    EXPECT_LE(wide.plot.left + wide.plot.width + 40, wide.panel.left);
    const TimelineLayout narrow = timelineLayout(499, 120);
    EXPECT_EQ(narrow.panel.width, 0);
    EXPECT_EQ(narrow.plot.width, 499 - 34 - 44);
}

TEST(TimelinePlot, QuakesAndClicksLandOnTheAxes) {
    // Out of order: the axis runs from the earliest day to the end of the latest.
    const std::vector<QuakeRecord> quakes = {quakeAt(2001, 1, 11, 12, 3.2f), quakeAt(2001, 1, 1, 0, 6.7f),
                                             quakeAt(2001, 1, 20, 23, 2.4f)};
    const TimelineAxes axes = timelineAxes(quakes.data(), 3);
    EXPECT_STREQ(CalendarDate(axes.firstDay).text(), "2001/01/01");
    EXPECT_EQ(axes.days, 20.0);
    EXPECT_EQ(axes.lowMagnitude, 2.0f);
    EXPECT_EQ(axes.highMagnitude, 7.0f);
    EXPECT_EQ(axes.count, 3);

    const TimelineLayout layout = timelineLayout(650, 200);  // 372 columns: 18.6 a day
    EXPECT_EQ(timelineColumn(layout, axes, quakeDayValue(quakes[1])), 0);
    EXPECT_EQ(timelineColumn(layout, axes, quakeDayValue(quakes[0])), 195);  // 10.5 days in
    EXPECT_EQ(timelineColumn(layout, axes, quakeDayValue(quakes[2])), 371);
    EXPECT_EQ(timelineColumn(layout, axes, quakeDayValue(quakes[2]) + 5.0), 371);
    EXPECT_EQ(timelineRow(layout, axes, 2.0f), 0);
    EXPECT_EQ(timelineRow(layout, axes, 4.5f), 88);
    EXPECT_EQ(timelineRow(layout, axes, 7.0f), 175);

    struct Click {
        int x, y;
        const char* day;  // nullptr: outside the plot
    };
    // GLUT's y counts from the top: the plot's rows are 8 to 183 from there.
    const Click clicks[] = {{34, 100, "2001/01/01"}, {52, 100, "2001/01/01"}, {53, 100, "2001/01/02"},
                            {405, 100, "2001/01/20"}, {406, 100, nullptr},     {33, 100, nullptr},
                            {200, 7, nullptr},        {200, 8, "2001/01/09"},  {200, 183, "2001/01/09"},
                            {200, 184, nullptr},      {500, 100, nullptr}};
    for (const Click& click : clicks) {
        SCOPED_TRACE(std::to_string(click.x) + "," + std::to_string(click.y));
        const std::optional<CalendarDay> day = timelineClickDay(layout, axes, click.x, click.y);
        ASSERT_EQ(day.has_value(), click.day != nullptr);
        if (day) {
            EXPECT_STREQ(CalendarDate(*day).text(), click.day);
        }
    }
}

TEST(TimelinePlot, TicksOfYearsMonthsAndDays) {
    struct Span {
        QuakeRecord first, last;
        std::vector<std::string> ticks;
    };
    const std::vector<Span> spans = {
        {quakeAt(1979, 11, 20, 0, 3.0f), quakeAt(2019, 11, 20, 0, 3.0f), {"1980", "1990", "2000", "2010"}},
        {quakeAt(1992, 4, 10, 0, 3.0f), quakeAt(1993, 1, 20, 0, 3.0f),
         {"1992-05", "1992-07", "1992-09", "1992-11", "1993-01"}},
        {quakeAt(2019, 7, 4, 0, 3.0f), quakeAt(2019, 7, 24, 0, 3.0f), {"07-04", "07-09", "07-14", "07-19", "07-24"}},
    };
    for (const Span& span : spans) {
        SCOPED_TRACE(span.ticks.front());
        const QuakeRecord quakes[] = {span.first, span.last};
        EXPECT_EQ(texts(timeTicks(timelineAxes(quakes, 2), 372)), span.ticks);
    }
    EXPECT_EQ(texts(countTicks(0)), (std::vector<std::string>{"0"}));
    EXPECT_EQ(texts(countTicks(7)), (std::vector<std::string>{"0", "2", "4", "6"}));
    EXPECT_EQ(texts(countTicks(65129)), (std::vector<std::string>{"0", "20000", "40000", "60000"}));
    const QuakeRecord range[] = {quakeAt(2000, 1, 1, 0, 0.3f), quakeAt(2000, 1, 2, 0, 9.1f)};
    EXPECT_EQ(texts(magnitudeTicks(timelineAxes(range, 2))),
              (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
}

TEST(TimelinePlot, DotsAreTheCrossesColoursAndTheLaterCoversTheEarlier) {
    const std::vector<QuakeRecord> quakes = {quakeAt(2001, 1, 1, 0, 3.0f), quakeAt(2001, 1, 11, 0, 5.5f),
                                             quakeAt(2001, 1, 11, 0, 5.5f), quakeAt(2001, 1, 20, 0, 7.0f)};
    std::vector<QuakeRecord> covered = quakes;
    covered[2].shade = 0.0f;  // red: the later of two on one pixel shows
    const TimelineLayout layout = timelineLayout(650, 200);
    const TimelineAxes axes = timelineAxes(covered.data(), 4);
    const TimelineDots dots = timelineDots(covered.data(), 4, layout, axes, SceneLooks{});
    ASSERT_EQ(dots.width, layout.plot.width);
    const auto pixel = [&](int x, int y) {
        const uint8_t* at = &dots.rgba[(static_cast<size_t>(y) * dots.width + x) * 4];
        return std::vector<int>{at[0], at[1], at[2], at[3]};
    };
    // Magnitude 3: yellow, one pixel.
    const int x0 = timelineColumn(layout, axes, quakeDayValue(covered[0]));
    const int y0 = timelineRow(layout, axes, 3.0f);
    EXPECT_EQ(pixel(x0, y0), (std::vector<int>{255, 255, 0, 255}));
    EXPECT_EQ(pixel(x0 + 1, y0), (std::vector<int>{0, 0, 0, 255}));
    // Magnitude 5.5, three by three, in the later quake's colour.
    const int x1 = timelineColumn(layout, axes, quakeDayValue(covered[1]));
    const int y1 = timelineRow(layout, axes, 5.5f);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(pixel(x1 + dx, y1 + dy), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(x1 + 2, y1), (std::vector<int>{0, 0, 0, 255}));
    // The count rises at each quake's column and ends at the whole count.
    EXPECT_EQ(dots.cumulative[static_cast<size_t>(x0)], 1);
    EXPECT_EQ(dots.cumulative[static_cast<size_t>(x1) - 1], 1);
    EXPECT_EQ(dots.cumulative[static_cast<size_t>(x1)], 3);
    EXPECT_EQ(dots.cumulative.back(), 4);

    // By depth under depth looks.
    SceneLooks byDepth;
    byDepth.colourBy = ColourBy::depth;
    byDepth.shallowKm = 0.0f;
    byDepth.deepKm = 10.0f;
    const TimelineDots deep = timelineDots(covered.data(), 1, layout, axes, byDepth);
    const Colour shallow = depthColour(0.0f, 0.0f, 10.0f);
    const uint8_t* at = &deep.rgba[(static_cast<size_t>(y0) * deep.width + x0) * 4];
    EXPECT_EQ(at[0], static_cast<uint8_t>(std::lround(shallow.red * 255.0f)));
    EXPECT_EQ(at[2], static_cast<uint8_t>(std::lround(shallow.blue * 255.0f)));
}

TEST(TimelinePlot, AMillionDotsInSharesLieAsInOnePass) {
    // Four shares' worth of quakes on ten days, each day's last quake the one that shows.
    std::vector<QuakeRecord> quakes;
    for (int i = 0; i < 4 * 262144 + 5; ++i) {
        QuakeRecord quake = quakeAt(2001, 1, 1 + i % 10, 0, 3.0f);
        quake.shade = static_cast<float>(i % 251) / 250.0f;
        quakes.push_back(quake);
    }
    const int count = static_cast<int>(quakes.size());
    const TimelineLayout layout = timelineLayout(650, 200);
    const TimelineAxes axes = timelineAxes(quakes.data(), count);
    const TimelineDots dots = timelineDots(quakes.data(), count, layout, axes, SceneLooks{});
    const int row = timelineRow(layout, axes, 3.0f);
    for (int day = 0; day < 10; ++day) {
        int last = day;
        while (last + 10 < count) last += 10;
        const int column = timelineColumn(layout, axes, quakeDayValue(quakes[static_cast<size_t>(last)]));
        const uint8_t green = dots.rgba[(static_cast<size_t>(row) * dots.width + column) * 4 + 1];
        EXPECT_EQ(green, static_cast<uint8_t>(std::lround(quakes[static_cast<size_t>(last)].shade * 255.0f)))
            << "day " << day;
    }
    EXPECT_EQ(dots.cumulative.back(), count);
}

}  // namespace
