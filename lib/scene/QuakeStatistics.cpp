// The tally of a set of quakes and the Gutenberg-Richter fit of its magnitude bins.
#include "scene/QuakeStatistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "format/InputFormats.h"
#include "scene/CalendarDate.h"
#include "scene/Processors.h"

namespace {

// Binning looks this many tenths above a magnitude, so that a two-decimal half
// held in single precision (2.55 as 2.5499999) rounds up as its text does.
constexpr double halfTenthSlack = 1e-3;

// Ten bins a magnitude: tenths, exact in binary where 0.1 is not.
constexpr double binsPerMagnitude = 10.0;

constexpr double daysPerYear = 365.0;
// Below this a share of a tally costs more to start than it saves.
constexpr int fewestQuakesPerShare = 1 << 18;
constexpr int64_t hundredthsPerHour = 360000;
constexpr int64_t hundredthsPerMinute = 6000;
constexpr int64_t hundredthsPerSecond = 100;

// Whether a comes before b among the largest: a larger magnitude, or the same
// magnitude earlier in the set.
bool largerFirst(const LargestQuake& a, const LargestQuake& b) {
    if (a.quake.magnitude != b.quake.magnitude) return a.quake.magnitude > b.quake.magnitude;
    return a.order < b.order;
}

// Puts candidate among the largest of tally when it ranks above the smallest kept.
void keepIfLarge(QuakeTally& tally, const LargestQuake& candidate) {
    LargestQuake* const kept = tally.largest;
    if (tally.largestCount == largestKept && !largerFirst(candidate, kept[largestKept - 1])) return;
    int at = tally.largestCount < largestKept ? tally.largestCount++ : largestKept - 1;
    while (at > 0 && largerFirst(candidate, kept[at - 1])) {
        kept[at] = kept[at - 1];
        --at;
    }
    kept[at] = candidate;
}

}  // namespace

int magnitudeBin(float magnitude) {
    const double bin = static_cast<double>(magnitude) * binsPerMagnitude + 0.5 + halfTenthSlack;
    // NaN fails both comparisons and lands in bin 0; from 0 up, truncation is the floor.
    if (!(bin >= 0.0)) return 0;
    if (bin >= magnitudeBinCount - 1) return magnitudeBinCount - 1;
    return static_cast<int>(bin);
}

double binMagnitude(int bin) { return bin / binsPerMagnitude; }

int64_t quakeInstant(const QuakeRecord& quake) {
    const ClockTime& time = quake.time;
    return dayNumber(quake.date) * hundredthsPerDay + time.hour * hundredthsPerHour + time.minute * hundredthsPerMinute +
           time.second * hundredthsPerSecond + time.hundredths;
}

void tallyQuake(QuakeTally& tally, const QuakeRecord& quake, int64_t order) {
    const int64_t instant = quakeInstant(quake);
    if (tally.count == 0 || instant < tally.firstInstant) {
        tally.first = quake;
        tally.firstInstant = instant;
    }
    if (tally.count == 0 || instant >= tally.lastInstant) {
        tally.last = quake;
        tally.lastInstant = instant;
    }
    ++tally.count;
    ++tally.bins[static_cast<size_t>(magnitudeBin(quake.magnitude))];
    // Orders rise from quake to quake, so one no larger than the smallest kept stays out:
    // most quakes of a catalogue are turned away here.
    if (tally.largestCount == largestKept && !(quake.magnitude > tally.largest[largestKept - 1].quake.magnitude))
        return;
    keepIfLarge(tally, LargestQuake{quake, order});
}

void mergeTally(QuakeTally& into, const QuakeTally& later) {
    if (later.count == 0) return;
    if (into.count == 0 || later.firstInstant < into.firstInstant) {
        into.first = later.first;
        into.firstInstant = later.firstInstant;
    }
    if (into.count == 0 || later.lastInstant >= into.lastInstant) {
        into.last = later.last;
        into.lastInstant = later.lastInstant;
    }
    into.count += later.count;
    for (int bin = 0; bin < magnitudeBinCount; ++bin) into.bins[bin] += later.bins[bin];
    for (int i = 0; i < later.largestCount; ++i) keepIfLarge(into, later.largest[i]);
}

QuakeTally tallyQuakes(const QuakeRecord* quakes, int begin, int end, float minMagnitude, int threads) {
    const int count = std::max(0, end - begin);
    const int shares = shareCount(count, threads, fewestQuakesPerShare);
    std::vector<QuakeTally> tallies(static_cast<size_t>(shares));
    runInShares(count, threads, fewestQuakesPerShare, [&](int share, int from, int to) {
        QuakeTally& tally = tallies[static_cast<size_t>(share)];
        for (int i = begin + from; i < begin + to; ++i) {
            if (quakes[i].magnitude >= minMagnitude) tallyQuake(tally, quakes[i], i);
        }
    });
    for (int share = 1; share < shares; ++share) mergeTally(tallies[0], tallies[static_cast<size_t>(share)]);
    return tallies[0];
}

double tallySpanDays(const QuakeTally& tally) {
    if (tally.count < 2) return 0.0;
    return static_cast<double>(tally.lastInstant - tally.firstInstant) / static_cast<double>(hundredthsPerDay);
}

double ratePerYear(const QuakeTally& tally) {
    const double days = tallySpanDays(tally);
    return days > 0.0 ? static_cast<double>(tally.count) / (days / daysPerYear) : 0.0;
}

GutenbergRichterFit fitGutenbergRichter(const QuakeTally& tally) {
    GutenbergRichterFit fit;
    if (tally.count == 0) return fit;
    fit.hasCompleteness = true;
    const auto& bins = tally.bins;
    fit.maximumCurvatureBin = static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
    fit.completenessBin = std::min(fit.maximumCurvatureBin + completenessCorrectionBins, magnitudeBinCount - 1);

    int64_t count = 0;
    double magnitudeSum = 0.0;
    for (int bin = fit.completenessBin; bin < magnitudeBinCount; ++bin) {
        count += bins[bin];
        magnitudeSum += static_cast<double>(bins[bin]) * binMagnitude(bin);
    }
    fit.countFromCompleteness = count;
    if (count < 2) return fit;
    const double n = static_cast<double>(count);
    const double mean = magnitudeSum / n;
    // The deviations about the mean, bin by bin, rather than a difference of two
    // large sums, which would lose the digits that matter for millions of quakes.
    double squares = 0.0;
    for (int bin = fit.completenessBin; bin < magnitudeBinCount; ++bin) {
        const double deviation = binMagnitude(bin) - mean;
        squares += static_cast<double>(bins[bin]) * deviation * deviation;
    }
    const double completeness = binMagnitude(fit.completenessBin);
    fit.fitted = true;
    fit.b = std::log10(std::exp(1.0)) / (mean - (completeness - magnitudeBinWidth / 2.0));
    fit.bError = std::log(10.0) * fit.b * fit.b * std::sqrt(squares / (n * (n - 1.0)));
    fit.a = std::log10(n) + fit.b * completeness;
    return fit;
}
