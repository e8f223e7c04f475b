// Day arithmetic on the 365-day calendar and the date's own text.
#include "scene/CalendarDate.h"

#include <array>
#include <climits>
#include <cstring>


const int32_t daysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

constexpr int32_t daysInYear = 365;

int32_t saturate(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A month outside 1 to 12 has no length in the table; it is read as that many
// months counted from January of the same year, so arithmetic stays in the table.
void normaliseMonth(int32_t& year, int32_t& month) {
    if (month >= 1 && month <= 12) return;
    int64_t monthsFromYearStart = static_cast<int64_t>(month) - 1;
    int64_t yearShift = monthsFromYearStart / 12;
    int64_t monthIndex = monthsFromYearStart % 12;
    if (monthIndex < 0) {
        monthIndex += 12;
        yearShift -= 1;
    }
    year = saturate(static_cast<int64_t>(year) + yearShift);
    month = static_cast<int32_t>(monthIndex) + 1;
}

void nextMonth(int32_t& year, int32_t& month) {
    if (++month > 12) {
        month = 1;
        year = saturate(static_cast<int64_t>(year) + 1);
    }
}

void previousMonth(int32_t& year, int32_t& month) {
    if (--month < 1) {
        month = 12;
        year = saturate(static_cast<int64_t>(year) - 1);
    }
}

// Writes value as "%02d" does: at least two characters, a minus sign counted.
int appendNumber(char* out, int32_t value) {
    // Years of four digits and months and days of two are by far the most common.
    if (value >= 0 && value < 100) {
        out[0] = static_cast<char>('0' + value / 10);
        out[1] = static_cast<char>('0' + value % 10);
        return 2;
    }
    if (value >= 1000 && value < 10000) {
        out[0] = static_cast<char>('0' + value / 1000);
        out[1] = static_cast<char>('0' + value / 100 % 10);
        out[2] = static_cast<char>('0' + value / 10 % 10);
        out[3] = static_cast<char>('0' + value % 10);
        return 4;
    }
    char digits[12];
    int count = 0;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int length = 0;
    if (value < 0) out[length++] = '-';
    if (value >= 0 && count < 2) out[length++] = '0';  // the width of 2 counts a minus sign
    while (count > 0) out[length++] = digits[--count];
    return length;
}

}  // namespace

int64_t dayNumber(const CalendarDay& date) {
    // The days of the months before each month, summed from daysInMonth once: the
    // timeline and the statistics count the days of every one of millions of quakes.
    static const auto daysBeforeMonth = [] {
        std::array<int32_t, 13> before{};
        for (int m = 2; m <= 12; ++m) before[m] = before[m - 1] + daysInMonth[m - 1];
        return before;
    }();
    int32_t year = date.year;
    int32_t month = date.month;
    normaliseMonth(year, month);
    return static_cast<int64_t>(daysInYear) * year + daysBeforeMonth[month] + date.day;
}

int formatDateText(char out[11], int32_t year, int32_t month, int32_t day) {
    // Built by hand: every quake record's date rebuilds its text, and snprintf
    // would dominate the load of a large catalogue.
    char full[40];
    int length = appendNumber(full, year);
    full[length++] = '/';
    length += appendNumber(full + length, month);
    full[length++] = '/';
    length += appendNumber(full + length, day);
    if (length > 10) length = 10;
    std::memcpy(out, full, static_cast<size_t>(length));
    out[length] = '\0';
    return length;
}

void CalendarDay::setDay(int32_t newYear, int32_t newMonth, int32_t newDay) {
    year = newYear;
    month = newMonth;
    day = newDay;
}

void CalendarDay::advance(int32_t days) {
    normaliseMonth(year, month);
    int64_t rest = static_cast<int64_t>(days) - (daysInMonth[month] - static_cast<int64_t>(day));
    if (rest <= 0) {
        day = saturate(day + static_cast<int64_t>(days));
        return;
    }
    nextMonth(year, month);
    // Any twelve months in a row hold 365 days, so whole years are taken at once;
    // the month walk below then lands exactly where walking all the way would.
    if (rest > daysInYear) {
        int64_t years = (rest - 1) / daysInYear;
        rest -= years * daysInYear;
        year = saturate(year + years);
    }
    while (rest > daysInMonth[month]) {
        rest -= daysInMonth[month];
        nextMonth(year, month);
    }
    day = static_cast<int32_t>(rest);
}

void CalendarDay::retreat(int32_t days) {
    normaliseMonth(year, month);
    int64_t rest = static_cast<int64_t>(days) - day;
    if (rest < 0) {
        day = saturate(day - static_cast<int64_t>(days));
        return;
    }
    previousMonth(year, month);
    if (rest >= daysInYear) {
        int64_t years = rest / daysInYear;
        rest -= years * daysInYear;
        year = saturate(year - years);
    }
    while (rest >= daysInMonth[month]) {
        rest -= daysInMonth[month];
        previousMonth(year, month);
    }
    day = daysInMonth[month] - static_cast<int32_t>(rest);
}

CalendarDate::CalendarDate() { std::memcpy(textBuffer, "01/01/01", 9); }

CalendarDate::CalendarDate(const CalendarDay& other) : CalendarDay(other) { rebuildText(); }

void CalendarDate::rebuildText() { formatDateText(textBuffer, year, month, day); }

void CalendarDate::set(const CalendarDay& other) { setDay(other.year, other.month, other.day); }

void CalendarDate::setDay(int32_t newYear, int32_t newMonth, int32_t newDay) {
    CalendarDay::setDay(newYear, newMonth, newDay);
    rebuildText();
}

void CalendarDate::advance(int32_t days) {
    CalendarDay::advance(days);
    rebuildText();
}

void CalendarDate::advanceMonth() { advance(30); }

void CalendarDate::retreat(int32_t days) {
    CalendarDay::retreat(days);
    rebuildText();
}

bool CalendarDay::isBefore(const CalendarDay& other) const {
    if (year != other.year) return year < other.year;
    if (month != other.month) return month < other.month;
    return day < other.day;
}

bool CalendarDay::isSameDay(const CalendarDay& other) const {
    return year == other.year && month == other.month && day == other.day;
}

int32_t daySpan(const CalendarDay& start, const CalendarDay& end) {
    return saturate(dayNumber(end) - dayNumber(start));
}

int32_t daySpanOver(const CalendarDate& start, const CalendarDate& end, int32_t divisor) {
    return saturate((dayNumber(end) - dayNumber(start)) / divisor);
}

bool calendarDayOf(std::string_view text, CalendarDay& day) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    const auto number = [&text](size_t from, size_t length, int32_t& value) {
        value = 0;
        for (size_t i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int32_t year = 0, month = 0, dayOfMonth = 0;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, dayOfMonth)) return false;
    if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > daysInMonth[month]) return false;
    day.setDay(year, month, dayOfMonth);
    return true;
}
