// Argument handling and the three conversions. Every failure ends as one line on err
// and a non-zero status; the output file appears only when the conversion succeeded.
#include "import/ImportCommand.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "common/AtomicFile.h"
#include "common/CivilTime.h"
#include "common/CommandLine.h"
#include "common/Numbers.h"
#include "import/CityReaders.h"
#include "import/ImportError.h"
#include "import/ImportSteps.h"
#include "import/InputFile.h"
#include "import/IsoTime.h"
#include "import/LineBound.h"
#include "import/PolygonReaders.h"
#include "import/QuakeMlReader.h"
#include "import/QuakeReaders.h"
#include "import/TableReader.h"
#include "import/ViewerFiles.h"

namespace {

enum class Kind { quakes, landscape, cities };

struct Options {
    Kind kind = Kind::quakes;
    std::vector<std::string> inputs;
    std::string output;
    std::string format;
    std::optional<Region> region;
    std::optional<int64_t> from;
    std::optional<int64_t> until;
    std::vector<std::string> types;
    bool allTypes = false;
    double thinSpacing = 0.0;
    std::vector<std::string> objects;
    std::vector<std::string> borders;
    size_t maxPoints = defaultMaxPoints;
    size_t largest = 0;
    double citySpacing = 0.0;
    CityFields cityFields;
    TableColumns tableColumns;
};

[[noreturn]] void usageError(const std::string& what) { throw CommandLineError(what); }

// The texts as given, checked and converted once the parser has them all.
struct GivenTexts {
    std::string box, from, to, types, thin, largest, spacing, maxPoints, depthUnit;
};

const char* const recognisedQuakeFormats =
    "Formats (recognised from the content; gzip-compressed input is read too):\n"
    "  quakeml    QuakeML 1.2 as FDSN event services write it (format=xml)\n"
    "  usgs-csv   the USGS ComCat CSV (time,latitude,longitude,depth,mag,...)\n"
    "  geojson    GeoJSON feeds of USGS and EMSC\n"
    "  fdsn-text  FDSN event text (#EventID|Time|Latitude|...)\n"
    "  table      any other table separated by ',', ';', '|' or tab whose header names the columns";

const char* const boxHelp =
    "Keep only what lies in the box, in degrees; longitudes are written in the box's range, so "
    "170,-50,190,-30 works across the date line";

// The options a command takes besides its input and output.
void addSharedOptions(CLI::App& command, Options& options, GivenTexts& given, const char* formats) {
    command.add_option("-o,--output", options.output,
                       "The file to write (- for standard output); named only when complete, so an older file is "
                       "kept after an error or a kill; a symlink's file is replaced, a FIFO or device written directly")
        ->option_text("OUTPUT");
    command.add_option("--format", options.format, std::string("The input format: ") + formats +
                                                       "; without it the format is recognised from the content")
        ->option_text("FORMAT");
    command.add_option("--box", given.box, boxHelp)->option_text("W,S,E,N");
}

// Options that name a command other than the one given, for a clear message.
const std::pair<Kind, const char*> kindOptions[] = {
    {Kind::quakes, "--from"},         {Kind::quakes, "--to"},       {Kind::quakes, "--types"},       {Kind::landscape, "--thin"},
    {Kind::landscape, "--object"},    {Kind::landscape, "--borders"},   {Kind::landscape, "--max-points"},    {Kind::cities, "--largest"},  {Kind::cities, "--spacing"},
    {Kind::cities, "--name"},         {Kind::cities, "--population"}, {Kind::cities, "--lat"},
    {Kind::cities, "--lon"}};

// Words the parser did not take: an option of another command, or an unknown one.
void rejectLeftovers(const std::vector<std::string>& leftovers, const std::string& command, const Options& options) {
    if (leftovers.empty()) return;
    const std::string& word = leftovers.front();
    if (word.size() < 2 || word[0] != '-') usageError("unexpected argument \"" + word + "\"");
    const std::string name = word.substr(0, word.find('='));
    for (const auto& [kind, option] : kindOptions) {
        if (name == option && kind != options.kind) usageError("option " + name + " does not apply to " + command);
    }
    usageError("unknown option " + name);
}

void checkGivenTexts(Options& options, const GivenTexts& given) {
    const auto bad = [](const char* option, const std::string& expected, const std::string& value) {
        usageError(std::string("option ") + option + ": expected " + expected + ", found \"" + value + "\"");
    };
    const char* const formats[][6] = {{"quakeml", "usgs-csv", "geojson", "fdsn-text", "table", nullptr},
                                      {"geojson", "topojson", nullptr},
                                      {"csv", "json", nullptr}};
    const char* const formatLists[] = {"quakeml, usgs-csv, geojson, fdsn-text or table", "geojson or topojson", "csv or json"};
    const int kind = static_cast<int>(options.kind);
    if (!options.format.empty()) {
        bool known = false;
        for (const char* const* name = formats[kind]; *name != nullptr; ++name) known = known || options.format == *name;
        if (!known) bad("--format", formatLists[kind], options.format);
    }
    if (!given.box.empty()) {
        Region region{};
        if (!parseRegion(given.box, region))
            bad("--box", "WEST,SOUTH,EAST,NORTH in degrees with west < east (at most 360 apart) and -90 <= south < north <= 90",
                given.box);
        options.region = region;
    }
    const auto time = [&](const char* option, const std::string& value, bool untilEndOfDay) -> std::optional<int64_t> {
        if (value.empty()) return std::nullopt;
        int64_t hundredths = 0;
        bool hasClock = false;
        if (!parseIsoTime(value, hundredths, &hasClock))
            bad(option, "an ISO 8601 date or time such as 2018-02-01 or 2018-02-01T12:00:00Z", value);
        return untilEndOfDay && !hasClock ? hundredths + hundredthsPerDay : hundredths;
    };
    if (!given.types.empty()) {
        // "quarry blast,explosion": names as the catalogues write them, in any case.
        size_t start = 0;
        while (start <= given.types.size()) {
            const size_t comma = std::min(given.types.find(',', start), given.types.size());
            std::string type = given.types.substr(start, comma - start);
            type.erase(0, type.find_first_not_of(' '));
            type.erase(type.find_last_not_of(' ') + 1);
            for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (type.empty()) bad("--types", "event types separated by commas, or all", given.types);
            if (type == "all") options.allTypes = true;
            else options.types.push_back(type);
            start = comma + 1;
        }
    }
    options.from = time("--from", given.from, false);
    options.until = time("--to", given.to, true);
    if (!given.thin.empty() && (!parseDouble(given.thin, options.thinSpacing) || options.thinSpacing < 0.0))
        bad("--thin", "a spacing of 0 or more degrees", given.thin);
    if (!given.maxPoints.empty()) {
        int64_t count = 0;
        if (!parseInteger(given.maxPoints, count) || count < 1) bad("--max-points", "a count of 1 or more", given.maxPoints);
        options.maxPoints = static_cast<size_t>(count);
    }
    if (!given.largest.empty()) {
        int64_t count = 0;
        if (!parseInteger(given.largest, count) || count < 1) bad("--largest", "a count of 1 or more", given.largest);
        options.largest = static_cast<size_t>(count);
        options.cityFields.populationNeeded = true;
    }
    if (!given.spacing.empty()) {
        if (!parseDouble(given.spacing, options.citySpacing) || options.citySpacing < 0.0)
            bad("--spacing", "a distance of 0 or more kilometres", given.spacing);
        options.cityFields.populationNeeded = true;
    }
    if (!given.depthUnit.empty()) {
        if (given.depthUnit != "km" && given.depthUnit != "m") bad("--depth-unit", "km or m", given.depthUnit);
        options.tableColumns.depthUnit = given.depthUnit;
    }
    const TableColumns& table = options.tableColumns;
    const bool tableNamed = !table.time.empty() || !table.date.empty() || !table.latitude.empty() ||
                            !table.longitude.empty() || !table.depth.empty() || !table.magnitude.empty() ||
                            !table.depthUnit.empty();
    if (tableNamed && options.format.empty()) options.format = "table";
    if (tableNamed && options.format != "table")
        usageError("the column options apply to --format table only, not to " + options.format);
    if (options.inputs.empty()) usageError("no input file given");
    if (options.output.empty()) usageError("no output file given (-o OUTPUT)");
    if (options.from && options.until && *options.from >= *options.until) usageError("--from must lie before --to");
}

const char* const programDescription =
    "Converts a downloaded catalogue, land polygons or a city list into the viewer's files.\n"
    "Exit status: 0 done, 1 bad input or nothing kept, 2 wrong command line, 3 a file cannot be read or written.";

// Fills options from the command line; returns an exit status when the run ends here (help,
// version, a wrong command line reported by the parser).
std::optional<int> parseOptions(int argc, const char* const* argv, Options& options, std::FILE* out, std::FILE* err) {
    CLI::App app(programDescription, "tremvis-import");
    prepareToolApp(app);
    app.require_subcommand(1);
    GivenTexts given;

    CLI::App* quakes = app.add_subcommand("quakes", "Convert an earthquake catalogue");
    quakes->add_option("INPUT", options.inputs, "The catalogues to read (- for standard input)")->expected(0, -1);
    addSharedOptions(*quakes, options, given, "quakeml, usgs-csv, geojson, fdsn-text, table");
    quakes->add_option("--from", given.from, "Keep quakes from TIME on (ISO 8601, 2018-02-01 or 2018-02-01T12:00:00Z)")
        ->option_text("TIME");
    quakes->add_option("--to", given.to, "Keep quakes before TIME; a date without a time includes that day")
        ->option_text("TIME");
    quakes->add_option("--types", given.types,
                       "The event types to keep, separated by commas (\"earthquake,quarry blast\"), or all; "
                       "earthquakes only by default")
        ->option_text("LIST");
    // For a table whose header the guess cannot read; any of them makes the input a table.
    const std::pair<const char*, std::string*> tableOptions[] = {
        {"--time-column", &options.tableColumns.time},     {"--date-column", &options.tableColumns.date},
        {"--lat-column", &options.tableColumns.latitude},  {"--lon-column", &options.tableColumns.longitude},
        {"--depth-column", &options.tableColumns.depth},   {"--mag-column", &options.tableColumns.magnitude}};
    const char* const tableOptionHelp[] = {
        "The column of the date and time (or of the time of day beside --date-column)", "The column of the date",
        "The column of the latitude", "The column of the longitude", "The column of the depth",
        "The column of the magnitude"};
    for (size_t i = 0; i < std::size(tableOptions); ++i)
        quakes->add_option(tableOptions[i].first, *tableOptions[i].second, tableOptionHelp[i])->option_text("NAME");
    quakes->add_option("--depth-unit", given.depthUnit, "The unit of a table's depths: km or m (default: from the "
                                                        "column's name, such as depth_m, else km)")
        ->option_text("UNIT");
    quakes->footer(recognisedQuakeFormats);

    CLI::App* landscape = app.add_subcommand("landscape", "Convert land or coast polygons");
    landscape->add_option("INPUT", options.inputs, "The polygons to read (- for standard input), drawn together")
        ->expected(0, -1);
    addSharedOptions(*landscape, options, given, "geojson, topojson");
    landscape->add_option("--thin", given.thin, "Keep coast points at least that far apart (before clipping)")
        ->option_text("DEGREES");
    landscape
        ->add_option("--borders", options.borders,
                     "A TopoJSON object (countries, states) whose shared arcs are written as border lines (repeatable)")
        ->option_text("NAME");
    landscape->add_option("--object", options.objects,
                          "A TopoJSON object to read as land (repeatable); by default land, else every object of an input "
                          "without --borders objects")
        ->option_text("NAME");
    landscape
        ->add_option("--max-points", given.maxPoints,
                     "The most points the rings may hold in all, counted as they are read (default 10000000)")
        ->option_text("N");

    CLI::App* cities = app.add_subcommand("cities", "Convert a city list");
    cities->add_option("INPUT", options.inputs, "The city list to read (- for standard input)")->expected(0, -1);
    addSharedOptions(*cities, options, given, "csv, json");
    cities->add_option("--largest", given.largest, "Keep the N most populous cities")->option_text("N");
    cities->add_option("--spacing", given.spacing,
                       "Leave out a city within that great-circle distance of a more populous one kept")
        ->option_text("KM");
    cities->add_option("--name", options.cityFields.name,
                       "The field of the name (default: the first of city, name, city_ascii, asciiname)")
        ->option_text("FIELD");
    cities->add_option("--population", options.cityFields.population,
                       "The field of the population (default: population, pop, pop_max)")
        ->option_text("FIELD");
    cities->add_option("--lat", options.cityFields.latitude, "The field of the latitude (default: lat, latitude)")
        ->option_text("FIELD");
    cities->add_option("--lon", options.cityFields.longitude,
                       "The field of the longitude (default: lon, lng, long, longitude)")
        ->option_text("FIELD");

    for (CLI::App* command : {quakes, landscape, cities}) command->allow_extras();

    // A first word that names no command is answered here: the parser would only list it as unexpected.
    if (argc < 2) usageError("no conversion named");
    const std::string first = argv[1];
    if (first[0] != '-' && first != "quakes" && first != "landscape" && first != "cities") {
        usageError("unknown conversion \"" + first + "\": expected quakes, landscape or cities");
    }
    if (const std::optional<int> status = parseToolCommandLine(app, argc, argv, out, err)) return status;

    const std::pair<CLI::App*, Kind> commands[] = {{quakes, Kind::quakes}, {landscape, Kind::landscape}, {cities, Kind::cities}};
    for (const auto& [command, kind] : commands) {
        if (!command->parsed()) continue;
        options.kind = kind;
        rejectLeftovers(command->remaining(), command->get_name(), options);
    }
    if (options.kind == Kind::cities && options.inputs.size() > 1)
        usageError("more than one input file: \"" + options.inputs[0] + "\" and \"" + options.inputs[1] + "\"");
    checkGivenTexts(options, given);
    return std::nullopt;
}

// The first line that is not blank, at most 4096 bytes of it: enough to tell the formats
// apart, and no copy of a whole file that is one line (JSON often is).
std::string firstLine(std::string_view content) {
    const size_t start = content.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return std::string();
    return std::string(content.substr(start, std::min(content.find('\n', start) - start, size_t{4096})));
}

// What each conversion reads, for the message that refuses anything else.
std::string formatsAccepted(Kind kind) {
    switch (kind) {
        case Kind::quakes:
            return "quakes reads text (UTF-8 or ASCII, gzip-compressed or not): QuakeML, USGS CSV, GeoJSON, FDSN "
                   "text or a delimited table";
        case Kind::landscape: return "landscape reads GeoJSON or TopoJSON text (gzip-compressed or not)";
        case Kind::cities: return "cities reads CSV or JSON text (gzip-compressed or not)";
    }
    return std::string();
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// FDSN event text: the "#EventID|Time|..." header, or a first line of '|'-separated fields
// whose second is a time, as in a file without its header.
bool looksLikeFdsnText(const std::string& line) {
    if (line.empty()) return false;
    if (line[0] == '#') return line.find('|') != std::string::npos || line.find_first_of(",;\t") == std::string::npos;
    const size_t first = line.find('|');
    if (first == std::string::npos) return false;
    const size_t second = line.find('|', first + 1);
    int64_t hundredths = 0;
    return parseIsoTime(line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1),
                        hundredths);
}

// The format named on the command line, or the one the start of the content shows.
std::string detectFormat(const Options& options, std::string_view head, const std::string& file) {
    if (!options.format.empty()) return options.format;
    const std::string line = firstLine(head);
    const bool json = !line.empty() && (line[0] == '{' || line[0] == '[');
    const bool xml = !line.empty() && line[0] == '<';
    if (xml && options.kind != Kind::quakes) {
        throw ImportError(exitBadInput, file + ": looks like XML; " + formatsAccepted(options.kind));
    }
    switch (options.kind) {
        case Kind::quakes:
            if (xml) return "quakeml";
            if (json) return "geojson";
            if (looksLikeFdsnText(line)) return "fdsn-text";
            // USGS ComCat's own header keeps its exact, fast reader; any other table is guessed.
            if (lowered(line).rfind("time,latitude,longitude,depth,mag", 0) == 0) return "usgs-csv";
            return "table";
        case Kind::landscape: {
            // A topology says so near its start: {"type":"Topology", ...
            const size_t key = head.substr(0, 4096).find("\"Topology\"");
            return key != std::string::npos ? "topojson" : "geojson";
        }
        case Kind::cities: return json ? "json" : "csv";
    }
    return std::string();
}

// Where a conversion writes: standard output, or the AtomicFile of path.
class Output {
public:
    explicit Output(const std::string& path) : toStandardOutput(path == "-") {
        if (!toStandardOutput && !file.open(path)) throw ImportError(exitFileError, file.error());
    }
    std::FILE* stream() const { return toStandardOutput ? stdout : file.stream(); }
    // True when what is written reaches the reader at once (standard output, a FIFO, a
    // device): nothing may be written there before the input has been read whole.
    bool immediate() const { return toStandardOutput || file.routeTaken() == AtomicFile::Route::direct; }
    void commit() {
        if (toStandardOutput) {
            if (std::fflush(stdout) != 0) throw ImportError(exitFileError, "standard output: write failed");
        } else if (!file.commit()) {
            throw ImportError(exitFileError, file.error());
        }
    }

private:
    bool toStandardOutput;
    AtomicFile file;
};

template <typename Write>
void writeOutput(const std::string& path, Write write) {
    Output output(path);
    write(output.stream());
    output.commit();
}

// What the summary and the nothing-kept message say was read: "as usgs-csv", or each file's format.
std::string formatsRead(const std::vector<std::string>& formats) {
    std::vector<std::string> distinct;
    std::string text;
    for (const std::string& format : formats) {
        if (std::find(distinct.begin(), distinct.end(), format) != distinct.end()) continue;
        distinct.push_back(format);
        text += text.empty() ? format : " and " + format;
    }
    return text;
}

// "2 repeated, 12 of other types (10 quarry blast, 2 explosion), 0 without ...": what the
// quake steps left out and why, the types named most frequent first.
std::string quakesLeftOut(const QuakeCounts& counts) {
    size_t otherTypes = 0;
    std::vector<std::pair<std::string, size_t>> types(counts.otherTypes.begin(), counts.otherTypes.end());
    for (const auto& [type, count] : types) otherTypes += count;
    std::stable_sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    if (counts.repeated > 0) text += std::to_string(counts.repeated) + " repeated (an older revision of an event), ";
    text += std::to_string(otherTypes) + " of other types";
    for (size_t i = 0; i < types.size(); ++i)
        text += (i == 0 ? " (" : ", ") + std::to_string(types[i].second) + " " + types[i].first + (i + 1 == types.size() ? ")" : "");
    char rest[200];
    std::snprintf(rest, sizeof rest, ", %zu without a magnitude above 0, %zu outside the box, %zu outside the time range",
                  counts.withoutMagnitude, counts.outsideRegion, counts.outsideTime);
    return text + rest;
}

// Nothing left to write is an error: the viewer refuses an empty file, and an older file is kept.
[[noreturn]] void nothingKept(const std::string& what) {
    throw ImportError(exitBadInput, "nothing kept, no file written: " + what);
}

// Opens an input and refuses what is not text; format becomes the format it holds.
std::unique_ptr<InputSource> openTextInput(const Options& options, const std::string& path, std::string& reading,
                                           std::string& format) {
    reading = path == "-" ? "standard input" : path;
    auto input = std::make_unique<InputSource>(path);
    refuseNonText(*input, formatsAccepted(options.kind));
    format = detectFormat(options, input->head(), input->name());
    return input;
}

// reading names the input being read, for a message should memory run out.
void convert(const Options& options, std::FILE* summary, std::string& reading) {
    const char* target = options.output == "-" ? "standard output" : options.output.c_str();

    if (options.kind == Kind::quakes) {
        std::vector<ImportedQuake> read;
        std::vector<std::string> formats;
        size_t withoutOrigin = 0;
        for (const std::string& path : options.inputs) {
            reading = path == "-" ? "standard input" : path;
            InputSource input(path);
            const std::string& file = input.name();
            refuseNonText(input, formatsAccepted(options.kind));
            const std::string format = detectFormat(options, input.head(), file);
            formats.push_back(format);
            if (format == "quakeml") {
                readQuakeMl(input, [&](ImportedQuake& quake) { read.push_back(std::move(quake)); }, withoutOrigin);
                continue;
            }
            std::vector<ImportedQuake> quakes;
            LineBound bound(file);
            if (format == "usgs-csv") {
                // ComCat's CSV is read in blocks, so the file is never held whole.
                quakes = readUsgsCsv(
                    file,
                    [&](char* buffer, size_t size) {
                        const size_t got = input.read(buffer, size);
                        bound.check(buffer, got);
                        return got;
                    },
                    input.sizeLeft());
            } else if (format == "geojson") {
                quakes = readQuakeGeoJson(file, input);
            } else {
                const std::string content = readRestOfLines(input, bound);
                quakes = format == "fdsn-text" ? readFdsnText(file, content)
                                               : readQuakeTable(file, content, options.tableColumns);
            }
            if (read.empty()) read = std::move(quakes);
            else read.insert(read.end(), std::make_move_iterator(quakes.begin()), std::make_move_iterator(quakes.end()));
        }
        QuakeCounts counts;
        const std::vector<ImportedQuake> quakes =
            selectQuakes(std::move(read),
                         QuakeSelection{options.region, options.from, options.until, options.types, options.allTypes},
                         counts);
        // QuakeML events without an origin were read too, though never handed on.
        counts.read += withoutOrigin;
        std::string leftOut = quakesLeftOut(counts);
        if (withoutOrigin > 0) leftOut += ", " + std::to_string(withoutOrigin) + " without an origin";
        if (quakes.empty())
            nothingKept("read " + std::to_string(counts.read) + " quakes as " + formatsRead(formats) + " and left out " +
                        leftOut);
        writeOutput(options.output, [&](std::FILE* stream) { writeQuakeFile(stream, quakes); });
        std::fprintf(summary, "tremvis-import: wrote %zu quakes to %s (read %zu as %s; left out %s)\n", counts.kept,
                     target, counts.read, formatsRead(formats).c_str(), leftOut.c_str());
        return;
    }

    if (options.kind == Kind::landscape) {
        // Each ring is thinned, clipped and written as soon as it is read, so that one ring is
        // held at a time. The open lines follow the rings in the file and wait until then; a
        // target that shows what is written at once gets everything only once all input has
        // been read, so a bad input leaves nothing there either.
        Output output(options.output);
        const bool streaming = !output.immediate();
        if (streaming) writeLandscapeHeader(output.stream());
        GeoOutlines kept;
        RingCounts counts;
        const auto onRing = [&](GeoRing&& ring) {
            selectRing(std::move(ring), options.region, options.thinSpacing, counts, kept);
            if (!streaming) return;
            for (const GeoRing& part : kept.rings) writeLandscapeRing(output.stream(), part);
            kept.rings.clear();
        };
        // Border lines are selected after every ring, as they come after the rings in the file.
        std::vector<GeoLine> borders;
        const auto onLine = [&](GeoLine&& line) { borders.push_back(std::move(line)); };
        std::vector<std::string> formats;
        std::vector<std::string> bordersFound;
        for (const std::string& path : options.inputs) {
            std::string format;
            const std::unique_ptr<InputSource> input = openTextInput(options, path, reading, format);
            const std::string& file = input->name();
            formats.push_back(format);
            if (format != "topojson") {
                readPolygonGeoJson(file, *input, onRing, options.maxPoints);
                continue;
            }
            const std::vector<std::string> found =
                readTopoJson(file, *input, options.objects, options.borders, onRing, onLine, options.maxPoints);
            bordersFound.insert(bordersFound.end(), found.begin(), found.end());
        }
        for (GeoLine& line : borders) selectLine(std::move(line), options.region, options.thinSpacing, counts, kept);
        // The TopoJSON options apply to the TopoJSON inputs; some input must be one.
        if (std::find(formats.begin(), formats.end(), "topojson") == formats.end() &&
            (!options.objects.empty() || !options.borders.empty()))
            throw CommandLineError(std::string(options.objects.empty() ? "--borders" : "--object") +
                                   " applies to TopoJSON input only");
        for (const std::string& name : options.borders) {
            if (std::find(bordersFound.begin(), bordersFound.end(), name) == bordersFound.end())
                throw ImportError(exitBadInput, "--borders " + name + ": no input has an object of that name");
        }
        const std::string format = formatsRead(formats);
        const std::string readText = std::to_string(counts.read) + " rings" +
                                     (counts.linesRead > 0 ? " and " + std::to_string(counts.linesRead) + " border lines" : "");
        if (counts.kept == 0 && counts.linesKept == 0)
            nothingKept("read " + readText + " as " + format + "; none has 3 points " +
                        (options.region ? "inside the box" : "left") +
                        (options.thinSpacing > 0.0 ? " after thinning" : ""));
        if (streaming) {
            for (const GeoLine& line : kept.lines) writeLandscapeLine(output.stream(), line);
        } else {
            writeLandscapeFile(output.stream(), kept);
        }
        output.commit();
        std::fprintf(summary, "tremvis-import: wrote %zu rings and %zu lines of %zu points to %s (read %s as %s)\n",
                     counts.kept, counts.linesKept, counts.points, target, readText.c_str(), format.c_str());
        return;
    }

    std::string format;
    const std::unique_ptr<InputSource> input = openTextInput(options, options.inputs.front(), reading, format);
    const std::string& file = input->name();
    std::vector<ImportedCity> read;
    if (format == "json") {
        read = readCityJson(file, *input, options.cityFields);
    } else {
        LineBound bound(file);
        read = readCityCsv(file, readRestOfLines(*input, bound), options.cityFields);
    }
    CityCounts counts;
    const std::vector<ImportedCity> cities =
        selectCities(std::move(read), options.region, options.largest, options.citySpacing, counts);
    char leftOut[200];
    std::snprintf(leftOut, sizeof leftOut,
                  "%zu without a name, %zu outside the box, %zu closer than the spacing, %zu beyond the largest",
                  counts.withoutName, counts.outsideRegion, counts.tooClose, counts.beyondLargest);
    if (cities.empty())
        nothingKept("read " + std::to_string(counts.read) + " cities as " + format + " and left out " + leftOut);
    writeOutput(options.output, [&](std::FILE* stream) { writeCityFile(stream, cities); });
    std::fprintf(summary, "tremvis-import: wrote %zu cities to %s (read %zu as %s; left out %s)\n", counts.kept,
                 target, counts.read, format.c_str(), leftOut);
}

}  // namespace

int runImport(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    std::string reading;
    try {
        Options options;
        if (const std::optional<int> status = parseOptions(argc, argv, options, out, err)) return *status;
        // With the output on standard output, the summary goes to err so as not to mix with it.
        convert(options, options.output == "-" ? err : out, reading);
        return exitDone;
    } catch (const std::bad_alloc&) {
        // Not the input's fault: the machine could not hold what it asks for.
        throw ToolError(exitFileError, "out of memory reading " + reading);
    } catch (const std::length_error&) {
        // A container asked for more than any machine has: the same trouble.
        throw ToolError(exitFileError, "out of memory reading " + reading);
    } catch (const ToolError&) {
        throw;
    } catch (const std::exception& error) {
        // Anything a library throws past the readers' own checks still ends as one clean line.
        throw ToolError(exitBadInput, error.what());
    }
}
