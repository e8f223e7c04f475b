// tremvis-stats: the count, span, rate, largest quakes and Gutenberg-Richter fit of an
// earthquake file in the viewer's format.
#include <cstdio>
#include <string>

#include "common/CommandLine.h"
#include "common/Region.h"
#include "common/ToolError.h"
#include "scene/Processors.h"
#include "stats/CatalogueScan.h"
#include "stats/StatsReport.h"

namespace {

const char* const description =
    "Reads QUAKES, an earthquake file in the viewer's format, and prints the count of the quakes\n"
    "selected, the first and the last, their span and rate per year, the largest, the magnitude\n"
    "of completeness (maximum curvature + 0.2), the b-value by maximum likelihood with its\n"
    "error (Shi & Bolt) and the a-value. Dates are the viewer's (365 days a year).\n"
    "Exit status: 0 done, 2 wrong command line, 3 the file cannot be read.";

struct GivenTexts {
    std::string quakes, from, to, box, minMagnitude;
    bool json = false;
};

CalendarDay dayOf(const char* option, const std::string& text) {
    CalendarDay day;
    if (!calendarDayOf(text, day))
        badOptionValue(option, "a date YYYY-MM-DD (the viewer's calendar has no 29 February)", text);
    return day;
}

QuakeSelection checkedSelection(const GivenTexts& given) {
    QuakeSelection selection;
    if (!given.from.empty()) selection.from = dayOf("--from", given.from);
    if (!given.to.empty()) selection.to = dayOf("--to", given.to);
    if (selection.from && selection.to && selection.to->isBefore(*selection.from))
        throw CommandLineError("option --to: " + given.to + " lies before --from " + given.from);
    if (!given.box.empty()) {
        Region region;
        if (!parseRegion(given.box, region))
            badOptionValue("--box",
                     "WEST,SOUTH,EAST,NORTH in degrees with west < east (at most 360 apart) and "
                     "-90 <= south < north <= 90",
                     given.box);
        selection.box = region;
    }
    if (!given.minMagnitude.empty()) {
        // Compared in single precision, as the magnitudes are held.
        float magnitude = 0.0f;
        takeFloat("--min-magnitude", given.minMagnitude, -1e6, 1e6, "a magnitude", magnitude);
        selection.minMagnitude = magnitude;
    }
    return selection;
}

int runStats(int argc, char** argv) {
    CLI::App app(description, "tremvis-stats");
    prepareToolApp(app);
    GivenTexts given;
    app.add_option("QUAKES", given.quakes, "The earthquake file (- for standard input)")->required();
    app.add_option("--from", given.from, "The first day kept (included)")->option_text("DATE");
    app.add_option("--to", given.to, "The last day kept (included)")->option_text("DATE");
    app.add_option("--box", given.box, "Only the quakes in the box, in degrees")->option_text("W,S,E,N");
    app.add_option("--min-magnitude", given.minMagnitude, "Only the quakes of this magnitude and above")
        ->option_text("M");
    app.add_flag("--json", given.json, "One JSON object instead of lines");
    if (const std::optional<int> status = parseToolCommandLine(app, argc, argv, stdout, stderr)) return *status;

    const QuakeSelection selection = checkedSelection(given);
    const CatalogueScan scan = scanCatalogue(given.quakes, selection, usableProcessorCount());
    if (scan.skippedLines > 0)
        std::fprintf(stderr, "tremvis-stats: %s: skipped %lld unreadable line%s (first: line %lld)\n",
                     given.quakes.c_str(), static_cast<long long>(scan.skippedLines),
                     scan.skippedLines == 1 ? "" : "s", static_cast<long long>(scan.firstSkippedLine));
    const std::string report = given.json ? reportJson(scan.tally) : reportText(scan.tally);
    if (std::fputs(report.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        throw ToolError(exitFileError, "standard output cannot be written");
    return exitDone;
}

}  // namespace

int main(int argc, char** argv) {
    return runTool("tremvis-stats", [&] { return runStats(argc, argv); });
}
