// Gregorian dates to days since 1970 and back.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/CivilTime.h"

namespace {

TEST(CivilTime, DaysAndBackAcrossCenturies) {
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    // 30 years of 365 days, 7 leap days, then January and February: 10950 + 7 + 60 = 11017.
    EXPECT_EQ(daysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(daysFromCivil(1969, 12, 31), -1);
    // Reaches about 2190 years either side of 1970.
    for (int64_t day = -800000; day <= 800000; day += 997) {
        const CivilTime time = civilFromDays(day);
        ASSERT_TRUE(isValidDate(time.year, time.month, time.day)) << day;
        ASSERT_EQ(daysFromCivil(time.year, time.month, time.day), day);
    }
    EXPECT_TRUE(isValidDate(2000, 2, 29));
    // A century year is a leap year only when 400 divides it.
    EXPECT_FALSE(isValidDate(2100, 2, 29));
}

}  // namespace
