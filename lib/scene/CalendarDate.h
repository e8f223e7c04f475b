// The viewer's date type: a fixed 365-day calendar (every February has 28 days, no year
// is a leap year), with day steps. Deliberately not the Gregorian calendar of the tools
// (tools/common): the viewer counts and shows catalogue dates this way, and must go on
// doing so, so the two are never to be merged.
#pragma once

#include <cstdint>

// Month lengths indexed by month number 1 to 12; entry 0 is 0 and never a month length.
extern const int32_t daysInMonth[13];

class CalendarDate {
public:
    // Year, month and day 1; the text reads 01/01/01.
    CalendarDate();

    // Takes year, month and day of other (never its text) and rebuilds the text.
    void set(const CalendarDate& other);
    // Takes the three fields as given (no validation) and rebuilds the text.
    void setDay(int32_t newYear, int32_t newMonth, int32_t newDay);
    // Moves days later on the 365-day calendar.
    void advance(int32_t days);
    // Moves 30 days later (30 days, not one calendar month).
    void advanceMonth();
    // Moves days earlier on the 365-day calendar.
    void retreat(int32_t days);

    // Compare year, then month, then day; the text takes no part.
    bool isBefore(const CalendarDate& other) const;
    bool isAfter(const CalendarDate& other) const;
    bool isSameDay(const CalendarDate& other) const;

    // "%02d/%02d/%02d" of year, month and day, cut to 10 characters when longer.
    const char* text() const { return textBuffer; }

    int32_t year;
    int32_t month;  // 1 to 12 for every date the loader accepts
    int32_t day;    // not validated: a day past its month counts on into the next

private:
    void rebuildText();
    void moveForward(int32_t days);
    void moveBack(int32_t days);

    char textBuffer[11];
};

// Days from start to end on the 365-day calendar; negative when end lies before start.
int32_t daySpan(const CalendarDate& start, const CalendarDate& end);

// daySpan(start, end) / divisor, truncated toward zero, counted in 64 bits: a span
// past the 32-bit range (years near -2,000,000,000) still gives its true quotient,
// which fits for every divisor of 1800 or more. divisor > 0.
int32_t daySpanOver(const CalendarDate& start, const CalendarDate& end, int32_t divisor);

// Writes "%02d/%02d/%02d" of the three values into out (at most 10 characters
// and the terminating zero, cut like snprintf when longer); returns the length written.
int formatDateText(char out[11], int32_t year, int32_t month, int32_t day);
