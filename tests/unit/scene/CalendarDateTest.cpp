// Day arithmetic, comparisons and text of the 365-day calendar.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "scene/CalendarDate.h"

namespace {

CalendarDate dateOf(int year, int month, int day) {
    CalendarDate date;
    date.setDay(year, month, day);
    return date;
}

struct Ymd {
    int year, month, day;
};

void expectDate(const CalendarDate& date, Ymd expected) {
    EXPECT_EQ(date.year, expected.year);
    EXPECT_EQ(date.month, expected.month);
    EXPECT_EQ(date.day, expected.day);
}

class CalendarDateTest : public ::testing::Test {};

TEST_F(CalendarDateTest, NewDateIsFirstOfJanuaryYearOne) {
    CalendarDate date;
    expectDate(date, {1, 1, 1});
    EXPECT_STREQ(date.text(), "01/01/01");
}

TEST_F(CalendarDateTest, StepsMoveByTheDayStep) {
    enum Direction { Forward, Back };
    struct Case {
        Ymd from;
        int step;
        Direction direction;
        Ymd to;
    };
    const Case cases[] = {
        {{2001, 1, 31}, 1, Forward, {2001, 2, 1}},
        {{2001, 2, 28}, 1, Forward, {2001, 3, 1}},
        {{2004, 2, 28}, 1, Forward, {2004, 3, 1}},  // no leap years
        {{2001, 12, 31}, 1, Forward, {2002, 1, 1}},
        {{2001, 1, 1}, 31, Forward, {2001, 2, 1}},
        {{2001, 1, 1}, 59, Forward, {2001, 3, 1}},
        {{2001, 1, 1}, 364, Forward, {2001, 12, 31}},
        {{2001, 1, 1}, 365, Forward, {2002, 1, 1}},
        {{2001, 3, 15}, 3650, Forward, {2011, 3, 15}},
        {{2001, 3, 15}, 3651, Forward, {2011, 3, 16}},
        {{2001, 2, 29}, 1, Forward, {2001, 3, 2}},  // 29 February reads as 1 March
        {{2001, 2, 29}, 0, Forward, {2001, 3, 1}},
        {{2001, 6, 15}, 0, Forward, {2001, 6, 15}},
        {{2001, 3, 1}, 1, Back, {2001, 2, 28}},
        {{2001, 1, 1}, 1, Back, {2000, 12, 31}},
        {{2001, 3, 5}, 5, Back, {2001, 2, 28}},
        {{2001, 3, 5}, 33, Back, {2001, 1, 31}},
        {{2001, 2, 29}, 1, Back, {2001, 2, 28}},
        {{2001, 6, 15}, 0, Back, {2001, 6, 15}},
        {{2002, 1, 1}, 365, Back, {2001, 1, 1}},
        {{2011, 3, 15}, 3650, Back, {2001, 3, 15}},
        {{2011, 3, 15}, 3651, Back, {2001, 3, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.year << "/" << c.from.month << "/" << c.from.day << " step "
                                        << c.step << (c.direction == Forward ? " forward" : " back"));
        CalendarDate date = dateOf(c.from.year, c.from.month, c.from.day);
        c.direction == Forward ? date.advance(c.step) : date.retreat(c.step);
        expectDate(date, c.to);
        char expectedText[64];
        std::snprintf(expectedText, sizeof expectedText, "%02d/%02d/%02d", c.to.year, c.to.month, c.to.day);
        EXPECT_STREQ(date.text(), expectedText);
    }
}

TEST_F(CalendarDateTest, AdvanceAndRetreatUndoEachOtherOnEveryDayOfTheYear) {
    for (int step : {1, 5, 29, 30, 31, 60, 364, 365, 366, 800}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= daysInMonth[month]; ++day) {
                CalendarDate date = dateOf(1990, month, day);
                date.advance(step);
                EXPECT_EQ(daySpan(dateOf(1990, month, day), date), step);
                date.retreat(step);
                SCOPED_TRACE(testing::Message() << "step " << step << " from " << month << "/" << day);
                expectDate(date, {1990, month, day});
            }
        }
    }
}

TEST_F(CalendarDateTest, AdvanceMonthMovesThirtyDays) {
    CalendarDate january = dateOf(2001, 1, 31);
    january.advanceMonth();
    expectDate(january, {2001, 3, 2});
    CalendarDate june = dateOf(2001, 6, 15);
    june.advanceMonth();
    expectDate(june, {2001, 7, 15});
}

TEST_F(CalendarDateTest, ComparisonsOrderYearMonthDay) {
    const CalendarDate newYearsEve = dateOf(2001, 12, 31);
    const CalendarDate newYear = dateOf(2002, 1, 1);
    EXPECT_TRUE(newYearsEve.isBefore(newYear));
    EXPECT_FALSE(newYearsEve.isAfter(newYear));
    EXPECT_FALSE(newYearsEve.isSameDay(newYear));
    EXPECT_TRUE(newYear.isAfter(newYearsEve));
    EXPECT_TRUE(dateOf(2001, 2, 1).isAfter(dateOf(2001, 1, 31)));
    CalendarDate copy = newYear;
    EXPECT_TRUE(copy.isSameDay(newYear));
    EXPECT_FALSE(copy.isBefore(newYear));
    EXPECT_FALSE(copy.isAfter(newYear));
}

TEST_F(CalendarDateTest, SetTakesTheDayButKeepsItsOwnText) {
    CalendarDate source = dateOf(1995, 3, 7);
    CalendarDate target;
    target.set(source);
    expectDate(target, {1995, 3, 7});
    EXPECT_STREQ(target.text(), "1995/03/07");
    EXPECT_NE(target.text(), source.text());
}

TEST_F(CalendarDateTest, DaySpanCountsOnTheFixedCalendar) {
    struct Case {
        Ymd start, end;
        int days;
    };
    const Case cases[] = {
        {{2001, 5, 5}, {2001, 5, 5}, 0},       {{2001, 1, 1}, {2001, 12, 31}, 364},
        {{2001, 12, 31}, {2002, 1, 1}, 1},     {{2001, 3, 15}, {2006, 3, 20}, 1830},
        {{2006, 3, 20}, {2001, 3, 15}, -1830}, {{2001, 2, 29}, {2001, 3, 1}, 0},
        {{2001, 1, 10}, {2001, 1, 31}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.days);
        EXPECT_EQ(daySpan(dateOf(c.start.year, c.start.month, c.start.day), dateOf(c.end.year, c.end.month, c.end.day)),
                  c.days);
    }
}

TEST_F(CalendarDateTest, TextMatchesPrintfAndIsCutToTenCharacters) {
    const Ymd samples[] = {{2003, 6, 5},   {99, 6, 5},           {1, 1, 1},         {0, 0, 0},
                           {-5, 3, 4},     {99999, 1, 1},        {2003, 123, 7},    {INT_MIN, INT_MIN, INT_MIN},
                           {INT_MAX, 12, 31}, {-2147483647, -9, 1234567}};
    std::mt19937 random(7);
    std::vector<Ymd> all(std::begin(samples), std::end(samples));
    for (int i = 0; i < 2000; ++i) {
        auto pick = [&]() {
            int magnitude = static_cast<int>(random() % 10);
            int value = static_cast<int>(random() % 1000000000u) % (magnitude == 0 ? 1 : (int)std::pow(10, magnitude));
            return random() % 4 == 0 ? -value : value;
        };
        all.push_back({pick(), pick(), pick()});
    }
    for (const Ymd& ymd : all) {
        char full[64];
        std::snprintf(full, sizeof full, "%02d/%02d/%02d", ymd.year, ymd.month, ymd.day);
        std::string cut = std::string(full).substr(0, 10);
        CalendarDate date = dateOf(ymd.year, ymd.month, ymd.day);
        EXPECT_EQ(date.text(), cut) << full;
    }
}

TEST_F(CalendarDateTest, MonthsOutsideTheYearStayInsideTheMonthTable) {
    // Such dates never come from the loader; arithmetic on them must still be sound.
    for (int month : {0, -5, 13, 25, INT_MAX, INT_MIN}) {
        for (int step : {1, 40, 400, INT_MAX}) {
            CalendarDate date = dateOf(2000, month, 15);
            date.advance(step);
            EXPECT_GE(date.month, 1);
            EXPECT_LE(date.month, 12);
            date = dateOf(2000, month, 15);
            date.retreat(step);
            EXPECT_GE(date.month, 1);
            EXPECT_LE(date.month, 12);
            (void)daySpan(dateOf(2000, month, 15), dateOf(INT_MAX, month, INT_MIN));
        }
    }
}

TEST_F(CalendarDateTest, HugeStepsAndYearsDoNotOverflow) {
    CalendarDate late = dateOf(INT_MAX - 1, 12, 31);
    late.advance(INT_MAX);
    EXPECT_EQ(late.year, INT_MAX);
    CalendarDate early = dateOf(INT_MIN + 1, 1, 1);
    early.retreat(INT_MAX);
    EXPECT_EQ(early.year, INT_MIN);
    EXPECT_EQ(daySpan(dateOf(INT_MIN, 1, 1), dateOf(INT_MAX, 12, 31)), INT_MAX);
}

TEST_F(CalendarDateTest, ParsesOnlyWholeDaysTheCalendarHas) {
    struct Row {
        const char* text;
        bool read;
        Ymd day;
    };
    const Row rows[] = {
        {"1992-06-28", true, {1992, 6, 28}}, {"0001-01-01", true, {1, 1, 1}},
        {"2019-12-31", true, {2019, 12, 31}}, {"2020-02-29", false, {}},  // no leap days
        {"2019-02-28", true, {2019, 2, 28}}, {"2019-13-01", false, {}},   {"2019-04-31", false, {}},
        {"2019-00-10", false, {}},           {"2019-6-28", false, {}},    {"2019-06-28x", false, {}},
        {"2019-06-2", false, {}},            {"2019/06/28", false, {}},   {"+019-06-28", false, {}},
        {"", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        CalendarDay day;
        day.setDay(7, 7, 7);
        EXPECT_EQ(calendarDayOf(row.text, day), row.read);
        const Ymd expected = row.read ? row.day : Ymd{7, 7, 7};
        EXPECT_EQ(day.year, expected.year);
        EXPECT_EQ(day.month, expected.month);
        EXPECT_EQ(day.day, expected.day);
    }
}

}  // namespace
