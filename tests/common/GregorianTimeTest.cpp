// Gregorian dates to days since 1970 and back.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/GregorianTime.h"

namespace {

TEST(GregorianTime, DaysAndBackAcrossCenturies) {
    EXPECT_EQ(daysFromGregorian(1970, 1, 1), 0);
    // 10957 days to 1 January 2000, plus 31 and 29 for a leap February.
    EXPECT_EQ(daysFromGregorian(2000, 3, 1), 11017);
    EXPECT_EQ(daysFromGregorian(1969, 12, 31), -1);
    // Runs from about year -220 to 4160, so negative day counts must round-trip too.
    for (int64_t day = -800000; day <= 800000; day += 997) {
        const GregorianTime time = gregorianFromDays(day);
        ASSERT_TRUE(isGregorianDate(time.year, time.month, time.day)) << day;
        ASSERT_EQ(daysFromGregorian(time.year, time.month, time.day), day);
    }
    EXPECT_TRUE(isGregorianDate(2000, 2, 29));
    // 2100 divides by 100 but not by 400, so it is no leap year.
    EXPECT_FALSE(isGregorianDate(2100, 2, 29));
}

}  // namespace
