// tremvis-synth: writes a deterministic synthetic earthquake catalogue in the viewer's format.
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/AtomicFile.h"
#include "common/CommandLine.h"
#include "format/StrictNumbers.h"
#include "common/Region.h"
#include "common/ToolError.h"
#include "synth/SyntheticCatalogue.h"

namespace {

const char* const description =
    "Writes COUNT synthetic quakes from 1 January of START-YEAR over YEARS years in the box, in the\n"
    "viewer's earthquake format: background seismicity on a few faults, Gutenberg-Richter magnitudes,\n"
    "Omori-law aftershocks. The same options always give the same file.\n"
    "Exit status: 0 done, 1 the file cannot be written, 2 wrong command line.";

[[noreturn]] void notWritten(const std::string& message) { throw ToolError(exitNotWritten, message); }

// The texts as given; checked and converted once the parser has them all.
struct GivenTexts {
    std::string output, seed, count, startYear, years, box, minMagnitude, maxMagnitude, bValue, maxDepth;
};

void decimalNumber(const char* option, const std::string& text, double& value) {
    if (!text.empty() && !parseStrictDouble(text, value)) badOptionValue(option, "a number", text);
}

// The settings the texts give; throws CommandLineError for a value that cannot be used.
SynthSettings checkedSettings(const GivenTexts& given) {
    SynthSettings settings;
    if (given.output.empty()) throw CommandLineError("no output file given (-o FILE)");
    takeWholeNumber("--seed", given.seed, 0, INT64_MAX, "a whole number of 0 or more", settings.seed);
    takeWholeNumber("--count", given.count, 0, INT64_MAX, "a whole number of 0 or more", settings.quakeCount);
    takeWholeNumber("--start-year", given.startYear, 1, 9000, "a year from 1 to 9000", settings.startYear);
    takeWholeNumber("--years", given.years, 1, 1000, "a number of years from 1 to 1000", settings.years);
    if (!given.box.empty() && !parseRegion(given.box, settings.region))
        badOptionValue("--box",
                       "WEST,SOUTH,EAST,NORTH in degrees with west < east (at most 360 apart) and -90 <= south < north <= 90",
                       given.box);
    decimalNumber("--min-magnitude", given.minMagnitude, settings.minMagnitude);
    decimalNumber("--max-magnitude", given.maxMagnitude, settings.maxMagnitude);
    decimalNumber("--b-value", given.bValue, settings.bValue);
    decimalNumber("--max-depth", given.maxDepth, settings.maxDepthKm);
    if (const char* problem = synthSettingsProblem(settings)) throw CommandLineError(problem);
    return settings;
}

int runSynth(int argc, char** argv) {
    CLI::App app(description, "tremvis-synth");
    prepareToolApp(app);
    GivenTexts given;
    app.add_option("-o,--output", given.output, "The file to write (- for standard output)")->option_text("FILE");
    app.add_option("--seed", given.seed, "The random seed (1906)")->option_text("N");
    app.add_option("--count", given.count, "The number of quakes (100000)")->option_text("N");
    app.add_option("--start-year", given.startYear, "The first year (1980)")->option_text("YEAR");
    app.add_option("--years", given.years, "The span in years (40)")->option_text("N");
    app.add_option("--box", given.box, "The box in degrees (-125,31,-113,43: California and Nevada)")
        ->option_text("W,S,E,N");
    app.add_option("--min-magnitude", given.minMagnitude, "The completeness magnitude (2)")->option_text("M");
    app.add_option("--max-magnitude", given.maxMagnitude, "The largest magnitude (8)")->option_text("M");
    app.add_option("--b-value", given.bValue, "The Gutenberg-Richter slope (1)")->option_text("B");
    app.add_option("--max-depth", given.maxDepth, "The largest depth; above 40 some quakes are deep (700)")
        ->option_text("KM");
    if (const std::optional<int> status = parseToolCommandLine(app, argc, argv, stdout, stderr)) return *status;

    const SynthSettings settings = checkedSettings(given);
    const std::string& output = given.output;

    if (output == "-") {
        if (!writeSyntheticCatalogue(stdout, settings) || std::fflush(stdout) != 0)
            notWritten("write to standard output failed");
        return exitDone;
    }
    AtomicFile file;
    if (!file.open(output)) notWritten(file.error());
    if (!writeSyntheticCatalogue(file.stream(), settings)) notWritten(output + ": write failed");
    if (!file.commit()) notWritten(file.error());
    return exitDone;
}

}  // namespace

int main(int argc, char** argv) {
    return runTool("tremvis-synth", [&] { return runSynth(argc, argv); },
                   UnforeseenEnds{exitNotWritten, exitNotWritten, nullptr});
}
