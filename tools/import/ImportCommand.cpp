// Argument handling and the three conversions. Every failure ends as one line on err
// and a non-zero status; the output file appears only when the conversion succeeded.
#include "import/ImportCommand.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Numbers.h"
#include "import/CityReaders.h"
#include "import/ImportError.h"
#include "import/ImportSteps.h"
#include "import/InputFile.h"
#include "import/IsoTime.h"
#include "import/PolygonReaders.h"
#include "import/QuakeReaders.h"
#include "import/ViewerFiles.h"

namespace {

const char* const usageText =
    "usage: tremvis-import quakes INPUT -o OUTPUT [--format usgs-csv|geojson|fdsn-text]\n"
    "                      [--box WEST,SOUTH,EAST,NORTH] [--from TIME] [--to TIME]\n"
    "       tremvis-import landscape INPUT -o OUTPUT [--format geojson|topojson]\n"
    "                      [--box WEST,SOUTH,EAST,NORTH] [--thin DEGREES] [--object NAME]... [--max-points N]\n"
    "       tremvis-import cities INPUT -o OUTPUT [--format csv|json] [--box WEST,SOUTH,EAST,NORTH]\n"
    "                      [--largest N] [--spacing DEGREES] [--name FIELD] [--population FIELD] [--lat FIELD] [--lon FIELD]\n"
    "Converts a downloaded catalogue, land polygons or a city list into the viewer's files.\n"
    "The format is recognised from the content unless --format is given. TIME is ISO 8601\n"
    "(2018-02-01 or 2018-02-01T12:00:00Z); a --to date alone includes that whole day.\n"
    "Longitudes are written in the range of the box, so a box of 170,-50,190,-30 (across the\n"
    "date line) gives 170 to 190 whether the source writes -170 or 190.\n";

enum class Kind { quakes, landscape, cities };

struct Options {
    Kind kind = Kind::quakes;
    std::string input;
    std::string output;
    std::string format;
    std::optional<Region> region;
    std::optional<int64_t> from;
    std::optional<int64_t> until;
    double thinSpacing = 0.0;
    std::vector<std::string> objects;
    size_t maxPoints = defaultMaxPoints;
    size_t largest = 0;
    double citySpacing = 0.0;
    CityFields cityFields;
};

[[noreturn]] void usageError(const std::string& what) {
    throw ImportError(exitUsage, what + "\n" + usageText);
}

Options parseOptions(int argc, const char* const* argv) {
    Options options;
    if (argc < 2) usageError("no conversion named");
    const std::string kind = argv[1];
    if (kind == "quakes") options.kind = Kind::quakes;
    else if (kind == "landscape") options.kind = Kind::landscape;
    else if (kind == "cities") options.kind = Kind::cities;
    else usageError("unknown conversion \"" + kind + "\": expected quakes, landscape or cities");

    const auto allowed = [&](const std::string& option, std::initializer_list<Kind> kinds) {
        for (Kind k : kinds) {
            if (k == options.kind) return;
        }
        usageError("option " + option + " does not apply to " + kind);
    };
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option.size() < 2 || option[0] != '-' || option == "-") {
            if (!options.input.empty()) usageError("more than one input file: \"" + options.input + "\" and \"" + option + "\"");
            options.input = option;
            continue;
        }
        if (i + 1 >= argc) usageError("option " + option + " needs a value");
        const std::string value = argv[++i];
        const auto bad = [&](const std::string& expected) {
            usageError("option " + option + ": expected " + expected + ", found \"" + value + "\"");
        };
        if (option == "-o" || option == "--output") {
            options.output = value;
        } else if (option == "--format") {
            static const std::pair<Kind, const char*> formats[] = {
                {Kind::quakes, "usgs-csv"}, {Kind::quakes, "geojson"}, {Kind::quakes, "fdsn-text"},
                {Kind::landscape, "geojson"}, {Kind::landscape, "topojson"}, {Kind::cities, "csv"}, {Kind::cities, "json"}};
            bool known = false;
            for (const auto& [k, name] : formats) known = known || (k == options.kind && value == name);
            if (!known) bad(options.kind == Kind::quakes ? "usgs-csv, geojson or fdsn-text"
                            : options.kind == Kind::landscape ? "geojson or topojson" : "csv or json");
            options.format = value;
        } else if (option == "--box") {
            Region region{};
            if (!parseRegion(value, region))
                bad("WEST,SOUTH,EAST,NORTH in degrees with west < east (at most 360 apart) and -90 <= south < north <= 90");
            options.region = region;
        } else if (option == "--from" || option == "--to") {
            allowed(option, {Kind::quakes});
            int64_t time = 0;
            bool hasClock = false;
            if (!parseIsoTime(value, time, &hasClock)) bad("an ISO 8601 date or time such as 2018-02-01 or 2018-02-01T12:00:00Z");
            if (option == "--from") options.from = time;
            else options.until = hasClock ? time : time + 8640000;
        } else if (option == "--thin") {
            allowed(option, {Kind::landscape});
            if (!parseDouble(value, options.thinSpacing) || options.thinSpacing < 0.0) bad("a spacing of 0 or more degrees");
        } else if (option == "--object") {
            allowed(option, {Kind::landscape});
            options.objects.push_back(value);
        } else if (option == "--max-points") {
            allowed(option, {Kind::landscape});
            int64_t count = 0;
            if (!parseInteger(value, count) || count < 1) bad("a count of 1 or more");
            options.maxPoints = static_cast<size_t>(count);
        } else if (option == "--largest") {
            allowed(option, {Kind::cities});
            int64_t count = 0;
            if (!parseInteger(value, count) || count < 1) bad("a count of 1 or more");
            options.largest = static_cast<size_t>(count);
            options.cityFields.populationNeeded = true;
        } else if (option == "--spacing") {
            allowed(option, {Kind::cities});
            if (!parseDouble(value, options.citySpacing) || options.citySpacing < 0.0) bad("a spacing of 0 or more degrees");
            options.cityFields.populationNeeded = true;
        } else if (option == "--name" || option == "--population" || option == "--lat" || option == "--lon") {
            allowed(option, {Kind::cities});
            if (value.empty()) bad("a field name");
            std::string& field = option == "--name"         ? options.cityFields.name
                                 : option == "--population" ? options.cityFields.population
                                 : option == "--lat"        ? options.cityFields.latitude
                                                            : options.cityFields.longitude;
            field = value;
        } else {
            usageError("unknown option " + option);
        }
    }
    if (options.input.empty()) usageError("no input file given");
    if (options.output.empty()) usageError("no output file given (-o OUTPUT)");
    if (options.from && options.until && *options.from >= *options.until) usageError("--from must lie before --to");
    return options;
}

std::string firstLine(const std::string& content) {
    const size_t start = content.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return std::string();
    return content.substr(start, content.find('\n', start) - start);
}

// The format named on the command line, or the one the content shows.
std::string detectFormat(const Options& options, const std::string& content) {
    if (!options.format.empty()) return options.format;
    const std::string line = firstLine(content);
    const bool json = !line.empty() && (line[0] == '{' || line[0] == '[');
    switch (options.kind) {
        case Kind::quakes:
            if (json) return "geojson";
            if (!line.empty() && (line[0] == '#' || (line.find('|') != std::string::npos && line.find(',') == std::string::npos)))
                return "fdsn-text";
            return "usgs-csv";
        case Kind::landscape: {
            // A topology says so near its start: {"type":"Topology", ...
            const std::string head = content.substr(0, 4096);
            const size_t key = head.find("\"Topology\"");
            return key != std::string::npos ? "topojson" : "geojson";
        }
        case Kind::cities: return json ? "json" : "csv";
    }
    return std::string();
}

template <typename Write>
void writeOutput(const std::string& path, Write write) {
    if (path == "-") {
        write(stdout);
        if (std::fflush(stdout) != 0) throw ImportError(exitFileError, "standard output: write failed");
        return;
    }
    AtomicFile file;
    if (!file.open(path)) throw ImportError(exitFileError, file.error());
    write(file.stream());
    if (!file.commit()) throw ImportError(exitFileError, file.error());
}

void convert(const Options& options, std::FILE* summary) {
    const std::string content = readWholeFile(options.input);
    const std::string format = detectFormat(options, content);
    const std::string& file = options.input;
    const char* target = options.output == "-" ? "standard output" : options.output.c_str();

    if (options.kind == Kind::quakes) {
        std::vector<ImportedQuake> read = format == "geojson"     ? readQuakeGeoJson(file, content)
                                          : format == "fdsn-text" ? readFdsnText(file, content)
                                                                  : readUsgsCsv(file, content);
        QuakeCounts counts;
        const std::vector<ImportedQuake> quakes =
            selectQuakes(std::move(read), QuakeSelection{options.region, options.from, options.until}, counts);
        writeOutput(options.output, [&](std::FILE* stream) { writeQuakeFile(stream, quakes); });
        std::fprintf(summary,
                     "tremvis-import: wrote %zu quakes to %s (read %zu as %s; left out %zu without a magnitude above 0, "
                     "%zu outside the box, %zu outside the time range)\n",
                     counts.kept, target, counts.read, format.c_str(), counts.withoutMagnitude, counts.outsideRegion,
                     counts.outsideTime);
    } else if (options.kind == Kind::landscape) {
        const std::vector<GeoRing> read =
            format == "topojson" ? readTopoJson(file, content, options.objects, options.maxPoints)
                                 : readPolygonGeoJson(file, content, options.maxPoints);
        if (format != "topojson" && !options.objects.empty())
            throw ImportError(exitUsage, "--object applies to TopoJSON input only\n" + std::string(usageText));
        RingCounts counts;
        const std::vector<GeoRing> rings = selectRings(read, options.region, options.thinSpacing, counts);
        writeOutput(options.output, [&](std::FILE* stream) { writeLandscapeFile(stream, rings); });
        std::fprintf(summary, "tremvis-import: wrote %zu rings of %zu points to %s (read %zu rings as %s)\n", counts.kept,
                     counts.points, target, counts.read, format.c_str());
    } else {
        std::vector<ImportedCity> read =
            format == "json" ? readCityJson(file, content, options.cityFields) : readCityCsv(file, content, options.cityFields);
        CityCounts counts;
        const std::vector<ImportedCity> cities = selectCities(std::move(read), options.region, options.largest, options.citySpacing, counts);
        writeOutput(options.output, [&](std::FILE* stream) { writeCityFile(stream, cities); });
        std::fprintf(summary,
                     "tremvis-import: wrote %zu cities to %s (read %zu as %s; left out %zu without a name, %zu outside "
                     "the box, %zu closer than the spacing, %zu beyond the largest)\n",
                     counts.kept, target, counts.read, format.c_str(), counts.withoutName, counts.outsideRegion,
                     counts.tooClose, counts.beyondLargest);
    }
}

}  // namespace

int runImport(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usageText, out);
        return exitOk;
    }
    std::string input;
    try {
        const Options options = parseOptions(argc, argv);
        input = options.input;
        // With the output on standard output, the summary goes to err so as not to mix with it.
        convert(options, options.output == "-" ? err : out);
        return exitOk;
    } catch (const std::bad_alloc&) {
        // Not the input's fault: the machine could not hold what it asks for.
        std::fprintf(err, "tremvis-import: out of memory reading %s\n", input.c_str());
        return exitFileError;
    } catch (const ImportError& error) {
        std::fprintf(err, "tremvis-import: %s\n", error.what());
        return error.exitStatus();
    } catch (const std::exception& error) {
        // Anything a library throws past the readers' own checks still ends as one clean line.
        std::fprintf(err, "tremvis-import: %s\n", error.what());
        return exitBadInput;
    }
}
