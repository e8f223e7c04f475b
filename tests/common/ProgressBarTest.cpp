// The tools' progress bar: its line in the terminal's width, and what it shows over time.
#include <gtest/gtest.h>

#include <cmath>

#include "common/ProgressBar.h"

namespace {

TEST(ProgressBar, LaysOutTheBarTheWordsAndTheTimeLeftInTheWidth) {
    const struct {
        double fraction;
        const char* text;
        double left;
        int width;
        const char* line;
    } rows[] = {
        {0.5, "5/10 frames", 65.0, 40, "[#######.......] 5/10 frames  1:05 left"},
        {0.25, "5/10 frames", -1.0, 30, "[###............] 5/10 frames"},
        {1.5, "done", -1.0, 20, "[############] done"},
        {0.5, "12/40 segments  48,000 events", 3723.0, 38, " 12/40 segments  48,000 events  1:02:0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(progressBarLine(row.fraction, row.text, row.left, row.width), row.line);
    }
}

// A plan that grows (the fetch's segments, split as counts come in) lowers the share done:
// the bar holds where it was, and the time left does not leap with it.
TEST(ProgressBar, NeverMovesBackAndItsTimeLeftSettles) {
    ProgressShown shown;
    double previousLeft = -1.0;
    for (int second = 2; second <= 60; ++second) {
        // Steady progress of 1% a second, with every tenth reading as if the plan had doubled.
        const double fraction = second % 10 == 0 ? second / 200.0 : second / 100.0;
        const double before = shown.fraction;
        advanceProgress(shown, fraction, second);
        EXPECT_GE(shown.fraction, before) << second;
        if (previousLeft >= 0.0) {
            EXPECT_LT(std::abs(shown.secondsLeft - (previousLeft - 1.0)), 3.0) << second;
        }
        previousLeft = shown.secondsLeft;
    }
    // It settles on the steady rate's time left: 40 s at 60 % after 60 s.
    EXPECT_NEAR(shown.secondsLeft, 40.0, 5.0);
    advanceProgress(shown, 1.0, 61);
    EXPECT_EQ(shown.fraction, 1.0);
    EXPECT_LT(shown.secondsLeft, 0.0);
}

}  // namespace
