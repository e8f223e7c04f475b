// tremvis-synth: writes a deterministic synthetic earthquake catalogue in the viewer's format.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "common/AtomicFile.h"
#include "common/Numbers.h"
#include "synth/SyntheticCatalogue.h"

namespace {

const char* const usage =
    "usage: tremvis-synth --output FILE [--seed N] [--count N] [--start-year YEAR] [--years N]\n"
    "                     [--box WEST,SOUTH,EAST,NORTH] [--min-magnitude M] [--max-magnitude M]\n"
    "                     [--b-value B] [--max-depth KM]\n"
    "Writes COUNT synthetic quakes (default 100000) from 1 January of START-YEAR (1980) over\n"
    "YEARS years (40) in the box (-125,31,-113,43: California and Nevada).\n"
    "The same options always give the same file. FILE - writes to standard output.\n";

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "tremvis-synth: %s\n", message.c_str());
    return status;
}

bool parseBox(std::string_view text, SynthRegion& region) {
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos || !parseDouble(text.substr(0, comma), values[i])) return false;
        text = i < 3 ? text.substr(comma + 1) : std::string_view();
    }
    region = {values[0], values[1], values[2], values[3]};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SynthSettings settings;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (i + 1 >= argc) return fail("option " + std::string(option) + " needs a value\n" + usage, 2);
        const std::string_view value = argv[++i];
        int64_t whole = 0;
        double number = 0.0;
        bool ok = true;
        if (option == "--output" || option == "-o") {
            output = value;
        } else if (option == "--seed") {
            ok = parseInteger(value, whole) && whole >= 0;
            settings.seed = static_cast<uint64_t>(whole);
        } else if (option == "--count") {
            ok = parseInteger(value, whole) && whole >= 0;
            settings.quakeCount = whole;
        } else if (option == "--start-year") {
            ok = parseInteger(value, whole) && whole >= 1 && whole <= 9000;
            settings.startYear = static_cast<int>(whole);
        } else if (option == "--years") {
            ok = parseInteger(value, whole) && whole >= 1 && whole <= 1000;
            settings.years = static_cast<int>(whole);
        } else if (option == "--box") {
            ok = parseBox(value, settings.region);
        } else if (option == "--min-magnitude") {
            ok = parseDouble(value, number);
            settings.minMagnitude = number;
        } else if (option == "--max-magnitude") {
            ok = parseDouble(value, number);
            settings.maxMagnitude = number;
        } else if (option == "--b-value") {
            ok = parseDouble(value, number);
            settings.bValue = number;
        } else if (option == "--max-depth") {
            ok = parseDouble(value, number);
            settings.maxDepthKm = number;
        } else {
            return fail("unknown option " + std::string(option) + "\n" + usage, 2);
        }
        if (!ok) return fail("bad value for " + std::string(option) + ": \"" + std::string(value) + "\"", 2);
    }
    if (output.empty()) return fail(std::string("no --output given\n") + usage, 2);
    if (const char* problem = synthSettingsProblem(settings)) return fail(problem, 2);

    if (output == "-") {
        if (!writeSyntheticCatalogue(stdout, settings) || std::fflush(stdout) != 0)
            return fail("write to standard output failed", 1);
        return 0;
    }
    AtomicFile file;
    if (!file.open(output)) return fail(file.error(), 1);
    if (!writeSyntheticCatalogue(file.stream(), settings)) return fail(output + ": write failed", 1);
    if (!file.commit()) return fail(file.error(), 1);
    return 0;
}
