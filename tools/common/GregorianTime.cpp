// Gregorian day arithmetic after Howard Hinnant's days_from_civil and civil_from_days.
#include "common/GregorianTime.h"

#include <cstdio>

namespace {

// Floor division, so that instants before 1970 fall on the day before, not after.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // C++ division truncates toward zero, so a remainder with unlike signs means the quotient is
    // one too high: -1 / 400 gives 0 and becomes -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

int64_t daysFromGregorian(int year, int month, int day) {
    // Years start in March here, so a leap day is the last day of its year, and January and
    // February count to the year before.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = floorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    const int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0, 31, 61, 92 and
    // so on.
    const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the era is 4 and dayOfEra 135080, and 4 * 146097 + 135080 - 719468 is 0.
    return era * 146097 + dayOfEra - 719468;
}

GregorianTime gregorianFromDays(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    // The leap days passed so far come out before the division. Day 1460, a 29 February, gives
    // 1459 / 365 = 3; without the correction it would already fall in year 4.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    GregorianTime time{};
    time.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    time.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
    return time;
}

GregorianTime gregorianFromHundredths(int64_t hundredths) {
    // Flooring keeps rest within 0 and one day, so no field turns negative: -1 gives 1969-12-31 at
    // 23:59:59.99.
    const int64_t days = floorDiv(hundredths, hundredthsPerDay);
    int64_t rest = hundredths - days * hundredthsPerDay;
    GregorianTime time = gregorianFromDays(days);
    time.hundredths = static_cast<int>(rest % 100);
    rest /= 100;
    time.second = static_cast<int>(rest % 60);
    rest /= 60;
    time.minute = static_cast<int>(rest % 60);
    time.hour = static_cast<int>(rest / 60);
    return time;
}

int64_t hundredthsFromGregorian(const GregorianTime& time) {
    const int64_t seconds = ((static_cast<int64_t>(time.hour) * 60) + time.minute) * 60 + time.second;
    return daysFromGregorian(time.year, time.month, time.day) * hundredthsPerDay + seconds * 100 + time.hundredths;
}

void formatClock(const GregorianTime& time, char text[10]) {
    std::snprintf(text, 10, "%02d%02d%02d.%02d", time.hour, time.minute, time.second, time.hundredths);
}

bool isGregorianDate(int year, int month, int day) {
    // The month must pass before it indexes monthLength, whose entry 0 is only padding.
    if (month < 1 || month > 12 || day < 1) return false;
    static const int monthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int length = monthLength[month];
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && leap) length = 29;
    return day <= length;
}
