// The statistics of a set of quakes: their count and span, the rate per year, the
// largest events, and the frequency-magnitude distribution with its Gutenberg-Richter
// fit (magnitude of completeness, b-value and a-value). One implementation for
// tremvis-stats and the viewer's timeline, so both give the same numbers.
#pragma once

#include <array>
#include <cstdint>

#include "scene/SceneRecords.h"

// Magnitudes are binned in tenths: bin k holds the magnitudes that round to k / 10.
constexpr double magnitudeBinWidth = 0.1;
// Bins 0 to 1000 (magnitude 0.0 to 100.0); a larger magnitude counts in the last.
constexpr int magnitudeBinCount = 1001;
// The largest events a tally keeps.
constexpr int largestKept = 5;
// Maximum curvature underestimates the magnitude of completeness of a gradually
// curved distribution; the usual correction adds 0.2 (two bins) to it.
constexpr int completenessCorrectionBins = 2;

// The magnitude's bin: rounded to the nearest tenth, a half going up. Magnitudes are
// written with two decimals and held in single precision, where 2.55 is 2.5499999;
// a magnitude less than 0.0001 short of a half counts as the half, so such a
// magnitude bins as its decimal text does. Clamped to 0 .. magnitudeBinCount - 1.
int magnitudeBin(float magnitude);

// The magnitude a bin stands for: bin / 10.
double binMagnitude(int bin);

// Hundredths of a second from the start of the 365-day calendar's day 0 to the
// quake's date and time of day: what orders quakes in time.
int64_t quakeInstant(const QuakeRecord& quake);

// A quake of the largest kept, with its place in the set (the earlier of two of
// equal magnitude comes first).
struct LargestQuake {
    QuakeRecord quake;
    int64_t order;
};

// What one pass over a set of quakes learns: their count, the first and the last in
// time, the count of each magnitude bin and the largest few.
struct QuakeTally {
    int64_t count = 0;
    QuakeRecord first{};  // earliest quakeInstant; the earlier in the set of equals
    QuakeRecord last{};   // latest quakeInstant; the later in the set of equals
    int64_t firstInstant = 0;
    int64_t lastInstant = 0;
    std::array<int64_t, magnitudeBinCount> bins{};
    LargestQuake largest[largestKept]{};  // largest magnitude first
    int largestCount = 0;
};

// Adds quake to tally; order is its place in the set, rising from quake to quake.
void tallyQuake(QuakeTally& tally, const QuakeRecord& quake, int64_t order);

// Adds later, the tally of quakes all after those of into in the set, to into.
void mergeTally(QuakeTally& into, const QuakeTally& later);

// The tally of quakes[begin, end) whose magnitude is minMagnitude or more, each
// ordered by its index; a range of millions on up to threads threads, in shares
// whose tallies are merged in order.
QuakeTally tallyQuakes(const QuakeRecord* quakes, int begin, int end, float minMagnitude, int threads = 1);

// Days from the first quake of tally to the last, the time of day counted (0 for
// fewer than two quakes).
double tallySpanDays(const QuakeTally& tally);

// Quakes per year of 365 days over the span: count / span; 0 when the span is 0.
double ratePerYear(const QuakeTally& tally);

// The Gutenberg-Richter law log10 N(>= M) = a - b M fitted to a tally's bins.
struct GutenbergRichterFit {
    bool hasCompleteness = false;  // there is a quake at all
    int maximumCurvatureBin = 0;   // the bin holding the most quakes (the lowest of equals)
    int completenessBin = 0;       // maximumCurvatureBin + completenessCorrectionBins
    int64_t countFromCompleteness = 0;  // quakes in bins at or above completenessBin
    bool fitted = false;           // at least two quakes from the completeness bin on
    double b = 0.0;
    double bError = 0.0;  // one standard error
    double a = 0.0;       // for the tally's whole span, not per year
};

// The magnitude of completeness Mc by maximum curvature (the most populated bin)
// plus the correction; b by maximum likelihood from the quakes of Mc and above with
// the binning correction, b = log10(e) / (mean M - (Mc - binWidth / 2)); its error
// ln(10) b^2 sqrt(sum (M - mean M)^2 / (n (n - 1))); a = log10(n) + b Mc. M are the
// bins' magnitudes, n the quakes of Mc and above.
GutenbergRichterFit fitGutenbergRichter(const QuakeTally& tally);
