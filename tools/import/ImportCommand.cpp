// The tremvis-import command line: which conversion runs. Every failure is thrown for
// runTool, which ends it with one line on standard error and its status; the output file
// appears only when the conversion succeeded.
#include "import/ImportCommand.h"

#include <optional>
#include <string>
#include <vector>

#include "common/CommandLine.h"
#include "import/input/BadInput.h"
#include "import/command/CitiesConversion.h"
#include "import/command/LandscapeConversion.h"
#include "import/command/QuakesConversion.h"
#include "import/command/RegionCommand.h"
#include "import/fetch/FetchCommand.h"

namespace {

const char* const programDescription =
    "Converts a downloaded catalogue, land polygons or a city list into the viewer's files, or fetches a catalogue.\n"
    "Exit status: 0 done, 1 bad input or nothing kept, 2 wrong command line, 3 a file cannot be read or written,\n"
    "5 the service cannot be reached or fails.";

// Options of one conversion, named when given to another, for a clear message.
const std::pair<const char*, const char*> conversionOptions[] = {
    {"quakes", "--from"},         {"quakes", "--to"},       {"quakes", "--types"},       {"landscape", "--thin"},
    {"landscape", "--object"},    {"landscape", "--borders"},   {"landscape", "--max-points"},    {"cities", "--largest"},  {"cities", "--spacing"},
    {"cities", "--name"},         {"cities", "--population"}, {"cities", "--lat"},
    {"cities", "--lon"},          {"region", "--out-dir"},  {"fetch", "--service"},   {"fetch", "--circle"},       {"fetch", "--min-magnitude"},
    {"fetch", "--max-magnitude"}, {"fetch", "--min-depth"}, {"fetch", "--max-depth"},    {"fetch", "--jobs"},         {"fetch", "--limit"},
    {"fetch", "--cache"},         {"fetch", "--refresh"},   {"fetch", "--ca-file"},      {"fetch", "--cache-size"},
    {"fetch", "--stall-timeout"}, {"fetch", "--max-requests"}};

// Words the parser did not take: an option of another conversion, or an unknown one.
void rejectLeftovers(const std::vector<std::string>& leftovers, const std::string& command) {
    if (leftovers.empty()) return;
    const std::string& word = leftovers.front();
    if (word.size() < 2 || word[0] != '-') usageError("unexpected argument \"" + word + "\"");
    const std::string name = word.substr(0, word.find('='));
    for (const auto& [owner, option] : conversionOptions) {
        if (name == option && command != owner) usageError("option " + name + " does not apply to " + command);
    }
    usageError("unknown option " + name);
}

}  // namespace

int runImport(int argc, const char* const* argv, std::FILE* out, std::FILE* err, std::string& reading) {
    CLI::App app(programDescription, "tremvis-import");
    prepareToolApp(app);
    app.require_subcommand(1);
    QuakesConversion quakes(app);
    LandscapeConversion landscape(app);
    CitiesConversion cities(app);
    RegionCommand region(app);
    FetchCommand fetch(app);

    // A first word that names no conversion is answered here: the parser would only list it as unexpected.
    if (argc < 2) usageError("no conversion named");
    const std::string first = argv[1];
    if (first[0] != '-' && first != "quakes" && first != "landscape" && first != "cities" && first != "region" &&
        first != "fetch") {
        usageError("unknown conversion \"" + first + "\": expected quakes, landscape, cities, region or fetch");
    }
    if (const std::optional<int> status = parseToolCommandLine(app, argc, argv, out, err)) return *status;

    if (region.command().parsed()) {
        rejectLeftovers(region.command().remaining(), "region");
        region.check();
        region.run(out);
        return exitDone;
    }
    if (fetch.command().parsed()) {
        rejectLeftovers(fetch.command().remaining(), "fetch");
        fetch.check();
        reading = "the answers of " + fetch.serviceName();
        fetch.run(fetch.writesToStandardOutput() ? err : out, err);
        return exitDone;
    }

    for (Conversion* conversion : std::initializer_list<Conversion*>{&quakes, &landscape, &cities}) {
        CLI::App& command = conversion->command();
        if (!command.parsed()) continue;
        rejectLeftovers(command.remaining(), command.get_name());
        conversion->check();
        // With the output on standard output, the summary goes to err so as not to mix with it.
        conversion->run(conversion->writesToStandardOutput() ? err : out, reading);
        return exitDone;
    }
    return exitDone;
}
