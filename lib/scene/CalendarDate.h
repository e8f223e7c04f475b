// The viewer's date type: a fixed 365-day calendar (every February has 28 days, no year
// is a leap year), with day steps. Deliberately not the Gregorian calendar of the tools
// (tools/common): the viewer counts and shows catalogue dates this way, and must go on
// doing so, so the two are never to be merged.
#pragma once

#include <cstdint>
#include <string_view>

// Month lengths indexed by month number 1 to 12; entry 0 is 0 and never a month length.
extern const int32_t daysInMonth[13];

// A day of the 365-day calendar and its day arithmetic, without text: what every
// quake record carries, so that a catalogue of millions holds no date text it never
// shows.
class CalendarDay {
public:
    // Year, month and day 1.
    CalendarDay() : year(1), month(1), day(1) {}

    // Takes year, month and day of other.
    void set(const CalendarDay& other) { setDay(other.year, other.month, other.day); }
    // Takes the three fields as given (no validation).
    void setDay(int32_t newYear, int32_t newMonth, int32_t newDay);
    // Moves days later on the 365-day calendar.
    void advance(int32_t days);
    // Moves 30 days later (30 days, not one calendar month).
    void advanceMonth() { advance(30); }
    // Moves days earlier on the 365-day calendar.
    void retreat(int32_t days);

    // Compare year, then month, then day.
    bool isBefore(const CalendarDay& other) const;
    bool isAfter(const CalendarDay& other) const { return other.isBefore(*this); }
    bool isSameDay(const CalendarDay& other) const;

    int32_t year;
    int32_t month;  // 1 to 12 for every date the loader accepts
    int32_t day;    // not validated: a day past its month counts on into the next
};

// A day with its own text, as the time window's two dates and the status line need
// it. Every change made through CalendarDate (not through a CalendarDay reference
// to it) rebuilds the text.
class CalendarDate : public CalendarDay {
public:
    // Year, month and day 1; the text reads 01/01/01.
    CalendarDate();
    // The year, month and day of other, with their text; implicit, so that a quake's
    // day stands wherever a date is wanted.
    CalendarDate(const CalendarDay& other);

    // Takes year, month and day of other (never its text) and rebuilds the text.
    void set(const CalendarDay& other);
    // Takes the three fields as given (no validation) and rebuilds the text.
    void setDay(int32_t newYear, int32_t newMonth, int32_t newDay);
    // Moves days later on the 365-day calendar.
    void advance(int32_t days);
    // Moves 30 days later (30 days, not one calendar month).
    void advanceMonth();
    // Moves days earlier on the 365-day calendar.
    void retreat(int32_t days);

    // "%02d/%02d/%02d" of year, month and day, cut to 10 characters when longer.
    const char* text() const { return textBuffer; }

private:
    void rebuildText();

    char textBuffer[11];
};

// Days from day 0 of year 0 to date on the 365-day calendar, counted in 64 bits: 365
// a year, the months of daysInMonth before its month, and its day.
int64_t dayNumber(const CalendarDay& date);

// Days from start to end on the 365-day calendar; negative when end lies before start.
int32_t daySpan(const CalendarDay& start, const CalendarDay& end);

// daySpan(start, end) / divisor, truncated toward zero, counted in 64 bits: a span
// past the 32-bit range (years near -2,000,000,000) still gives its true quotient,
// which fits for every divisor of 1800 or more. divisor > 0.
int32_t daySpanOver(const CalendarDate& start, const CalendarDate& end, int32_t divisor);

// Writes "%02d/%02d/%02d" of the three values into out (at most 10 characters
// and the terminating zero, cut like snprintf when longer); returns the length written.
int formatDateText(char out[11], int32_t year, int32_t month, int32_t day);

// The day "YYYY-MM-DD" names on the 365-day calendar: four digits, two, two, with a
// month from 1 to 12 and a day within it (no 29 February); false for any other text.
bool calendarDayOf(std::string_view text, CalendarDay& day);
