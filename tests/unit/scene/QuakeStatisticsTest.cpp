// The statistics of a set of quakes: binning at the halves, the tally's first, last
// and largest, merged tallies against one pass, and the Gutenberg-Richter fit on a
// distribution worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/QuakeStatistics.h"

namespace {

QuakeRecord quakeAt(int year, int month, int day, int hour, float magnitude) {
    QuakeRecord quake{};
    quake.date.setDay(year, month, day);
    quake.time = ClockTime{hour, 0, 0, 0};
    quake.magnitude = magnitude;
    return quake;
}

TEST(QuakeStatistics, MagnitudesBinAsTheirTwoDecimalTextRounds) {
    struct Row {
        float magnitude;
        int bin;
    };
    // 2.55 is held as 2.5499999 and 0.05 as 0.050000001: both halves go up.
    const Row rows[] = {{2.55f, 26}, {2.549f, 25}, {2.45f, 25}, {2.5f, 25}, {0.05f, 1}, {0.04f, 0},
                        {7.3f, 73},  {9.95f, 100}, {150.0f, 1000}, {NAN, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.magnitude);
        EXPECT_EQ(magnitudeBin(row.magnitude), row.bin);
    }
}

TEST(QuakeStatistics, TallyFindsFirstLastAndLargestWhateverTheOrder) {
    // Out of time order, with two of equal magnitude and two at the same instant.
    const std::vector<QuakeRecord> quakes = {
        quakeAt(2000, 5, 1, 0, 3.0f), quakeAt(1999, 2, 28, 23, 5.0f), quakeAt(2001, 1, 1, 0, 5.0f),
        quakeAt(1999, 2, 28, 23, 2.0f), quakeAt(2001, 1, 1, 0, 6.1f), quakeAt(2000, 1, 1, 0, 4.0f),
        quakeAt(2000, 1, 2, 0, 4.5f)};
    const QuakeTally tally = tallyQuakes(quakes.data(), 0, static_cast<int>(quakes.size()), 0.0f);
    EXPECT_EQ(tally.count, 7);
    // Of equal instants the first is the earlier in the set, the last the later.
    EXPECT_EQ(tally.first.magnitude, 5.0f);
    EXPECT_EQ(tally.last.magnitude, 6.1f);
    ASSERT_EQ(tally.largestCount, largestKept);
    const float largest[] = {6.1f, 5.0f, 5.0f, 4.5f, 4.0f};
    const int64_t order[] = {4, 1, 2, 6, 5};
    for (int i = 0; i < largestKept; ++i) {
        EXPECT_EQ(tally.largest[i].quake.magnitude, largest[i]);
        EXPECT_EQ(tally.largest[i].order, order[i]);
    }
    // From 1999-02-28 23:00 to 2001-01-01 00:00: 671 days and one hour, on 365-day years.
    EXPECT_DOUBLE_EQ(tallySpanDays(tally), 671.0 + 1.0 / 24.0);
    EXPECT_DOUBLE_EQ(ratePerYear(tally), 7.0 / ((671.0 + 1.0 / 24.0) / 365.0));

    // Any cut into consecutive parts, merged in order, is the tally of the whole.
    for (int cut = 0; cut <= 7; ++cut) {
        SCOPED_TRACE(cut);
        QuakeTally merged = tallyQuakes(quakes.data(), 0, cut, 0.0f);
        mergeTally(merged, tallyQuakes(quakes.data(), cut, 7, 0.0f));
        EXPECT_EQ(merged.count, tally.count);
        EXPECT_EQ(merged.first.magnitude, tally.first.magnitude);
        EXPECT_EQ(merged.last.magnitude, tally.last.magnitude);
        EXPECT_EQ(merged.bins, tally.bins);
        for (int i = 0; i < largestKept; ++i) EXPECT_EQ(merged.largest[i].order, tally.largest[i].order);
    }

    // A million quakes in shares on eight threads tally as in one pass.
    std::vector<QuakeRecord> many;
    for (int i = 0; i < 1000000; ++i) {
        const float magnitude = 1.0f + static_cast<float>(static_cast<int64_t>(i) * 7919 % 600) / 100.0f;
        many.push_back(quakeAt(2000 + i % 7, 1 + i % 12, 1 + i % 28, i % 24, magnitude));
    }
    const QuakeTally alone = tallyQuakes(many.data(), 0, 1000000, 2.0f);
    const QuakeTally shared = tallyQuakes(many.data(), 0, 1000000, 2.0f, 8);
    EXPECT_EQ(shared.count, alone.count);
    EXPECT_EQ(shared.bins, alone.bins);
    EXPECT_EQ(shared.firstInstant, alone.firstInstant);
    EXPECT_EQ(shared.lastInstant, alone.lastInstant);
    for (int i = 0; i < largestKept; ++i) EXPECT_EQ(shared.largest[i].order, alone.largest[i].order);

    // The minimum keeps magnitudes equal to it.
    EXPECT_EQ(tallyQuakes(quakes.data(), 0, 7, 4.5f).count, 4);
}

TEST(QuakeStatistics, FitOfAWorkedDistribution) {
    // Bins 2.0: 5, 2.1: 40 (the peak), 2.2: 8, 2.3: 6, 2.4: 3, 2.5: 1.
    // Mc = 2.1 + 0.2 = 2.3; the quakes from it on: 6 of 2.3, 3 of 2.4, 1 of 2.5, n = 10,
    // mean 2.35, so b = log10(e) / (2.35 - 2.25) = 4.3429...; the squares sum to
    // 6 * 0.0025 + 3 * 0.0025 + 0.0225 = 0.045, the error ln(10) b^2 sqrt(0.045 / 90).
    QuakeTally tally;
    const int counts[] = {5, 40, 8, 6, 3, 1};
    int64_t order = 0;
    for (int i = 0; i < 6; ++i)
        for (int n = 0; n < counts[i]; ++n) tallyQuake(tally, quakeAt(2000, 1, 1, 0, 2.0f + 0.1f * i), order++);
    const GutenbergRichterFit fit = fitGutenbergRichter(tally);
    ASSERT_TRUE(fit.fitted);
    EXPECT_EQ(fit.maximumCurvatureBin, 21);
    EXPECT_EQ(fit.completenessBin, 23);
    EXPECT_EQ(fit.countFromCompleteness, 10);
    const double b = std::log10(std::exp(1.0)) / 0.1;
    EXPECT_NEAR(fit.b, b, 1e-9);
    EXPECT_NEAR(fit.bError, std::log(10.0) * b * b * std::sqrt(0.045 / 90.0), 1e-9);
    EXPECT_NEAR(fit.a, 1.0 + b * 2.3, 1e-9);
}

TEST(QuakeStatistics, TooFewQuakesGiveNoFit) {
    QuakeTally tally;
    EXPECT_FALSE(fitGutenbergRichter(tally).hasCompleteness);
    EXPECT_EQ(ratePerYear(tally), 0.0);
    // One quake: a completeness, no span, no fit.
    tallyQuake(tally, quakeAt(2000, 1, 1, 0, 3.0f), 0);
    const GutenbergRichterFit one = fitGutenbergRichter(tally);
    EXPECT_TRUE(one.hasCompleteness);
    EXPECT_EQ(one.completenessBin, 32);
    EXPECT_FALSE(one.fitted);
    EXPECT_EQ(tallySpanDays(tally), 0.0);
    // Three of 3.0 and one of 3.2: Mc 3.2 holds one quake, too few.
    tallyQuake(tally, quakeAt(2000, 1, 2, 0, 3.0f), 1);
    tallyQuake(tally, quakeAt(2000, 1, 3, 0, 3.0f), 2);
    tallyQuake(tally, quakeAt(2000, 1, 4, 0, 3.2f), 3);
    EXPECT_FALSE(fitGutenbergRichter(tally).fitted);
    // A second of 3.2: a fit with no spread about the mean, so no error.
    tallyQuake(tally, quakeAt(2000, 1, 5, 0, 3.2f), 4);
    const GutenbergRichterFit two = fitGutenbergRichter(tally);
    ASSERT_TRUE(two.fitted);
    EXPECT_EQ(two.countFromCompleteness, 2);
    EXPECT_NEAR(two.b, std::log10(std::exp(1.0)) / 0.05, 1e-9);
    EXPECT_EQ(two.bError, 0.0);
}

}  // namespace
