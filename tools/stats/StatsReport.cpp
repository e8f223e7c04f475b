// The report's two forms over the one tally and fit of scene/QuakeStatistics.h.
#include "stats/StatsReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

const char* const completenessMethod =
    "maximum curvature (Wiemer & Wyss 2000) + 0.2 (Woessner & Wiemer 2005)";
const char* const bMethod = "maximum likelihood (Aki 1965) with the binning correction (Utsu 1966)";
const char* const bErrorMethod = "Shi & Bolt (1982)";

// The shortest text that reads back as exactly value.
template <typename Number>
std::string exact(Number value) {
    char text[64];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The bins from the smallest magnitude held to the largest.
struct HeldBins {
    int lowest;
    int highest;
};

HeldBins heldBins(const QuakeTally& tally) {
    HeldBins held{0, -1};
    for (int bin = 0; bin < magnitudeBinCount; ++bin) {
        if (tally.bins[bin] == 0) continue;
        if (held.highest < 0) held.lowest = bin;
        held.highest = bin;
    }
    return held;
}

std::string largestJson(const LargestQuake& largest) {
    const QuakeRecord& quake = largest.quake;
    return "{\"time\":" + quoted(instantText(quake, 'T')) + ",\"magnitude\":" + exact(quake.magnitude) +
           ",\"latitude\":" + exact(quake.position.y) + ",\"longitude\":" + exact(quake.position.x) +
           ",\"depth_km\":" + exact(quake.position.depth) + "}";
}

}  // namespace

std::string instantText(const QuakeRecord& quake, char separator) {
    char text[96];
    const ClockTime& time = quake.time;
    std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d.%02d", quake.date.year, quake.date.month,
                  quake.date.day, separator, time.hour, time.minute, time.second, time.hundredths);
    return text;
}

std::string reportText(const QuakeTally& tally) {
    std::string out = "quakes    " + std::to_string(tally.count) + "\n";
    if (tally.count == 0) return out + "no quake is selected\n";
    out += "first     " + instantText(tally.first, ' ') + "\n";
    out += "last      " + instantText(tally.last, ' ') + "\n";
    const double days = tallySpanDays(tally);
    out += "span      " + formatted("%.2f days", days) + formatted(" (%.2f years of 365 days)", days / 365.0) + "\n";
    out += days > 0.0 ? "rate      " + formatted("%.1f quakes a year", ratePerYear(tally)) + "\n"
                      : "rate      none: the quakes span no time\n";
    for (int i = 0; i < tally.largestCount; ++i) {
        const QuakeRecord& quake = tally.largest[i].quake;
        char line[160];
        std::snprintf(line, sizeof line, "%s M%.2f  %s  %.4f, %.4f  %.2f km\n", i == 0 ? "largest  " : "         ",
                      static_cast<double>(quake.magnitude), instantText(quake, ' ').c_str(),
                      static_cast<double>(quake.position.y), static_cast<double>(quake.position.x),
                      static_cast<double>(quake.position.depth));
        out += line;
    }
    const GutenbergRichterFit fit = fitGutenbergRichter(tally);
    const double completeness = binMagnitude(fit.completenessBin);
    out += "Mc        " + formatted("%.1f", completeness) +
           formatted(" (maximum curvature %.1f + 0.2), ", binMagnitude(fit.maximumCurvatureBin)) +
           std::to_string(fit.countFromCompleteness) + " quakes of Mc and above\n";
    if (!fit.fitted) return out + "b         none: fewer than two quakes of Mc and above\n";
    out += "b         " + formatted("%.3f", fit.b) + formatted(" +- %.3f", fit.bError) + "\n";
    out += "a         " + formatted("%.3f", fit.a) + " (over the span, log10 N = a - b M)\n";
    out += std::string("methods   Mc: ") + completenessMethod + "; b: " + bMethod + "; its error: " + bErrorMethod +
           "; magnitudes in bins of 0.1\n";
    return out;
}

std::string reportJson(const QuakeTally& tally) {
    const bool any = tally.count > 0;
    const double days = tallySpanDays(tally);
    const GutenbergRichterFit fit = fitGutenbergRichter(tally);
    const auto orNull = [](bool known, const std::string& text) { return known ? text : std::string("null"); };
    std::string out = "{\"count\":" + std::to_string(tally.count);
    out += ",\"first\":" + orNull(any, quoted(instantText(tally.first, 'T')));
    out += ",\"last\":" + orNull(any, quoted(instantText(tally.last, 'T')));
    out += ",\"span_days\":" + orNull(any, exact(days));
    out += ",\"rate_per_year\":" + orNull(days > 0.0, exact(ratePerYear(tally)));
    out += ",\"largest\":[";
    for (int i = 0; i < tally.largestCount; ++i) out += (i > 0 ? "," : "") + largestJson(tally.largest[i]);
    out += "]";
    out += ",\"mc\":" + orNull(any, exact(binMagnitude(fit.completenessBin)));
    out += ",\"mc_maximum_curvature\":" + orNull(any, exact(binMagnitude(fit.maximumCurvatureBin)));
    out += ",\"mc_correction\":" + exact(binMagnitude(completenessCorrectionBins));
    out += ",\"bin_width\":" + exact(magnitudeBinWidth);
    out += ",\"count_from_mc\":" + std::to_string(fit.countFromCompleteness);
    out += ",\"b\":" + orNull(fit.fitted, exact(fit.b));
    out += ",\"b_error\":" + orNull(fit.fitted, exact(fit.bError));
    out += ",\"a\":" + orNull(fit.fitted, exact(fit.a));
    out += ",\"bins\":[";
    const HeldBins held = heldBins(tally);
    int64_t cumulative = tally.count;
    for (int bin = held.lowest; bin <= held.highest; ++bin) {
        out += (bin > held.lowest ? ",{\"magnitude\":" : "{\"magnitude\":") + exact(binMagnitude(bin)) +
               ",\"count\":" + std::to_string(tally.bins[bin]) + ",\"cumulative\":" + std::to_string(cumulative) +
               "}";
        cumulative -= tally.bins[bin];
    }
    out += "]";
    out += std::string(",\"methods\":{\"mc\":") + quoted(completenessMethod) + ",\"b\":" + quoted(bMethod) +
           ",\"b_error\":" + quoted(bErrorMethod) + "}";
    return out + "}\n";
}
