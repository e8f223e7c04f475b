// What tremvis-stats prints of a scan: lines for a reader, or one JSON object.
#pragma once

#include <string>

#include "stats/CatalogueScan.h"

// The report as lines: count, first and last quake, span, rate per year, the largest
// quakes, the magnitude of completeness, b with its error, a; what cannot be
// computed (no quake, no span, too few quakes from Mc on) says so.
std::string reportText(const QuakeTally& tally);

// The report as one JSON object with a line feed: count, first, last, span_days,
// rate_per_year, largest, mc, mc_maximum_curvature, mc_correction, bin_width,
// count_from_mc, b, b_error, a, bins (magnitude, count, cumulative from the largest
// down, for every bin from the smallest magnitude to the largest) and methods; null
// for what cannot be computed. Numbers in their shortest exact form.
std::string reportJson(const QuakeTally& tally);

// "YYYY-MM-DD" and the time of day "hh:mm:ss.hh", joined by separator.
std::string instantText(const QuakeRecord& quake, char separator);
