// The time controls' moves: the choices of step and length, the jump to a date, and
// a resize that keeps the window's rule (exactly the records dated from its start to
// its end) wherever the window stands.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scene/TimeWindowMoves.h"

namespace {

QuakeRecord recordOn(int year, int month, int day) {
    QuakeRecord quake{};
    quake.date.setDay(year, month, day);
    quake.magnitude = 3.0f;
    return quake;
}

CalendarDay dayOf(int year, int month, int day) {
    CalendarDay value;
    value.setDay(year, month, day);
    return value;
}

TEST(TimeWindowMoves, StepsAndLengthsGoThroughTheirChoices) {
    struct Step {
        int32_t from, faster, slower;
    };
    // 8 is the bundled catalogue's own step, between the choices 5 and 10.
    const Step steps[] = {{1, 2, 1}, {2, 5, 1}, {8, 10, 5}, {10, 30, 5}, {120, 365, 60}, {365, 365, 120}, {500, 500, 365}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.from);
        EXPECT_EQ(fasterStepDays(step.from), step.faster);
        EXPECT_EQ(slowerStepDays(step.from), step.slower);
    }
    struct Length {
        int32_t from, whole, shorter, longer;
    };
    const Length lengths[] = {{30, 14600, 15, 60}, {1, 14600, 1, 2},      {3, 14600, 1, 6},
                              {9000, 14600, 4500, 14600}, {14600, 14600, 7300, 14600}, {36500, 14600, 18250, 36500},
                              {30, 0, 15, 30}};
    for (const Length& length : lengths) {
        SCOPED_TRACE(length.from);
        EXPECT_EQ(shorterWindowDays(length.from), length.shorter);
        EXPECT_EQ(longerWindowDays(length.from, length.whole), length.longer);
    }
    const std::vector<QuakeRecord> records = {recordOn(1979, 11, 20), recordOn(2019, 11, 20)};
    EXPECT_EQ(catalogueDays(records.data(), 2), 40 * 365);
    EXPECT_EQ(catalogueDays(records.data(), 1), 1);
}

TEST(TimeWindowMoves, JumpOpensThePausedWindowAtTheFirstRecordOnOrAfterTheDay) {
    // Indices 0 to 5.
    const std::vector<QuakeRecord> records = {recordOn(2001, 1, 1),  recordOn(2001, 1, 10), recordOn(2001, 1, 31),
                                              recordOn(2001, 2, 5),  recordOn(2001, 2, 15), recordOn(2001, 3, 1)};
    struct Row {
        CalendarDay day;
        int32_t windowDays;
        bool jumped;
        int firstIndex, endIndex;
        const char* start;
        const char* end;
    };
    const Row rows[] = {
        {dayOf(2000, 6, 1), 30, true, 0, 3, "2001/01/01", "2001/01/31"},
        {dayOf(2001, 1, 10), 30, true, 1, 4, "2001/01/10", "2001/02/09"},
        {dayOf(2001, 1, 11), 5, true, 2, 4, "2001/01/31", "2001/02/05"},
        {dayOf(2001, 3, 1), 1, true, 5, 6, "2001/03/01", "2001/03/02"},
        {dayOf(2001, 3, 2), 30, false, 0, 0, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.day.month) + "/" + std::to_string(row.day.day));
        TimeWindow window;
        resetWindow(window, records.data(), 6);
        play(window, records.data(), 6);
        const TimeWindow before = window;
        EXPECT_EQ(jumpToDay(window, records.data(), 6, row.day, row.windowDays), row.jumped);
        if (!row.jumped) {
            EXPECT_EQ(window.firstIndex, before.firstIndex);
            EXPECT_EQ(window.playState, PlayState::Playing);
            continue;
        }
        EXPECT_EQ(window.playState, PlayState::Paused);
        EXPECT_EQ(window.firstIndex, row.firstIndex);
        EXPECT_EQ(window.endIndex, row.endIndex);
        EXPECT_STREQ(window.windowStart.text(), row.start);
        EXPECT_STREQ(window.windowEnd.text(), row.end);
    }
}

// For records in date order: the window draws exactly those dated windowStart to windowEnd.
void expectWindowRule(const std::vector<QuakeRecord>& records, const TimeWindow& window) {
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        const CalendarDay& date = records[i].date;
        const bool inside = !date.isBefore(window.windowStart) && !date.isAfter(window.windowEnd);
        const bool drawn = i >= window.firstIndex && i < window.endIndex;
        ASSERT_EQ(drawn, inside) << "record " << i << " of " << window.windowStart.text() << " - "
                                 << window.windowEnd.text();
    }
}

TEST(TimeWindowMoves, ResizeKeepsTheStartAndTheRuleWhereverTheWindowStands) {
    std::mt19937 random(30);
    for (int round = 0; round < 200; ++round) {
        std::vector<QuakeRecord> records;
        CalendarDay day = dayOf(1990, 1, 1);
        const int count = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            day.advance(static_cast<int32_t>(random() % 20));
            records.push_back(recordOn(day.year, day.month, day.day));
        }
        TimeWindow window;
        resetWindow(window, records.data(), count);
        pauseForStep(window, records.data(), count);
        const int steps = static_cast<int>(random() % 30);
        for (int i = 0; i < steps; ++i) stepForward(window, records.data(), count, 1 + static_cast<int32_t>(random() % 9));
        SCOPED_TRACE(std::to_string(round) + ": " + window.windowStart.text());
        if (window.endIndex >= count) continue;  // a window past the last record no longer holds the rule
        expectWindowRule(records, window);
        for (int32_t days : {0, 1, 7, 90, 3, 400}) {
            const CalendarDate start = window.windowStart;
            resizeWindow(window, records.data(), count, days);
            EXPECT_TRUE(window.windowStart.isSameDay(start));
            EXPECT_EQ(daySpan(window.windowStart, window.windowEnd), days);
            expectWindowRule(records, window);
        }
    }
}

TEST(TimeWindowMoves, ResizeLeavesTheWholeCatalogueAlone) {
    const std::vector<QuakeRecord> records = {recordOn(2001, 1, 1), recordOn(2001, 6, 1), recordOn(2002, 1, 1)};
    TimeWindow window;
    resetWindow(window, records.data(), 3);
    resizeWindow(window, records.data(), 3, 10);
    EXPECT_EQ(window.playState, PlayState::Stopped);
    EXPECT_EQ(window.endIndex, 3);
    EXPECT_STREQ(window.windowEnd.text(), "2002/01/01");
}

}  // namespace
