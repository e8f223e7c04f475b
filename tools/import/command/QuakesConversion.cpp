// The quakes conversion: its options, the format of each input, and the steps from the
// catalogues read to the file written.
#include "import/command/QuakesConversion.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/AsciiText.h"
#include "common/CommandLine.h"
#include "common/GregorianTime.h"
#include "import/input/BadInput.h"
#include "import/ImportSteps.h"
#include "import/IsoTime.h"
#include "import/formats/FdsnTextFormat.h"
#include "import/formats/GeoJsonFormat.h"
#include "import/formats/QuakeMlFormat.h"
#include "import/formats/QuakeValues.h"
#include "import/formats/UsgsCsvFormat.h"
#include "import/input/InputSource.h"
#include "import/input/LineBound.h"
#include "import/output/OutputTarget.h"
#include "import/output/ViewerFiles.h"

namespace {

const char* const recognisedQuakeFormats =
    "Formats (recognised from the content; gzip-compressed input is read too):\n"
    "  quakeml    QuakeML 1.2 as FDSN event services write it (format=xml)\n"
    "  usgs-csv   the USGS ComCat CSV (time,latitude,longitude,depth,mag,...)\n"
    "  geojson    GeoJSON feeds of USGS and EMSC\n"
    "  fdsn-text  FDSN event text (#EventID|Time|Latitude|...)\n"
    "  table      any other table separated by ',', ';', '|' or tab whose header names the columns";

// Every quake of one input, in file order. doubt is set to what to say of depths whose unit
// was assumed and that do not fit it (depthUnitDoubt), else left empty.
std::vector<ImportedQuake> readQuakes(InputSource& input, const std::string& format, const TableColumns& columns,
                                      size_t& withoutOrigin, std::string& doubt) {
    const std::string& file = input.name();
    std::vector<ImportedQuake> quakes;
    if (format == "quakeml") {
        const double kmPerUnit = columns.depthUnit == "km" ? 1.0 : 0.001;
        readQuakeMl(input, [&](ImportedQuake& quake) { quakes.push_back(std::move(quake)); }, withoutOrigin, kmPerUnit);
        if (columns.depthUnit.empty()) doubt = depthUnitDoubt(quakes.data(), quakes.size(), kmPerUnit);
        return quakes;
    }
    // JSON is parsed as it is read, and ComCat's CSV in blocks, so neither is held whole.
    if (format == "geojson") return readQuakeGeoJson(file, input);
    LineBound bound(file);
    if (format == "usgs-csv") {
        const auto readMore = [&](char* buffer, size_t size) {
            const size_t got = input.read(buffer, size);
            bound.check(buffer, got);
            return got;
        };
        return readUsgsCsv(file, readMore, input.sizeLeft());
    }
    const std::string content = readRestOfLines(input, bound);
    if (format == "fdsn-text") return readFdsnText(file, content);
    bool unitAssumed = false;
    quakes = readQuakeTable(file, content, columns, &unitAssumed);
    if (unitAssumed) doubt = depthUnitDoubt(quakes.data(), quakes.size(), 1.0);
    return quakes;
}

}  // namespace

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
    text += rest;
    if (counts.outsideLimits > 0)
        text += ", " + std::to_string(counts.outsideLimits) + " outside the magnitudes or depths asked";
    return text;
}

std::optional<int64_t> timeOption(const char* option, const std::string& value, bool untilEndOfDay) {
    if (value.empty()) return std::nullopt;
    int64_t hundredths = 0;
    bool hasClock = false;
    if (!parseIsoTime(value, hundredths, &hasClock))
        badOptionValue(option, "an ISO 8601 date or time such as 2018-02-01 or 2018-02-01T12:00:00Z", value);
    return untilEndOfDay && !hasClock ? hundredths + hundredthsPerDay : hundredths;
}

void addQuakeSelectionOptions(CLI::App& command, std::string& fromText, std::string& toText, std::string& typesText,
                              const std::string& toHelp) {
    command.add_option("--from", fromText, "Keep quakes from TIME on (ISO 8601, 2018-02-01 or 2018-02-01T12:00:00Z)")
        ->option_text("TIME");
    command.add_option("--to", toText, "Keep quakes before TIME; a date without a time includes that day" + toHelp)
        ->option_text("TIME");
    command.add_option("--types", typesText,
                       "The event types to keep, separated by commas (\"earthquake,quarry blast\"), or all; "
                       "earthquakes only by default")
        ->option_text("LIST");
}

void readTypesOption(const std::string& text, std::vector<std::string>& types, bool& allTypes) {
    if (text.empty()) return;
    // "quarry blast,explosion": names as the catalogues write them, in any case.
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        std::string type = text.substr(start, comma - start);
        type.erase(0, type.find_first_not_of(' '));
        type.erase(type.find_last_not_of(' ') + 1);
        type = asciiLowered(type);
        if (type.empty()) badOptionValue("--types", "event types separated by commas, or all", text);
        if (type == "all") allTypes = true;
        else types.push_back(type);
        start = comma + 1;
    }
}


QuakesConversion::QuakesConversion(CLI::App& app)
    : Conversion(app, "quakes", "Convert an earthquake catalogue", "The catalogues to read (- for standard input)",
                 "quakeml, usgs-csv, geojson, fdsn-text, table") {
    CLI::App& quakes = command();
    addQuakeSelectionOptions(quakes, fromText, toText, typesText);
    // For a table whose header the guess cannot read; any of them makes the input a table.
    const std::pair<const char*, std::string*> tableOptions[] = {
        {"--time-column", &tableColumns.time},     {"--date-column", &tableColumns.date},
        {"--lat-column", &tableColumns.latitude},  {"--lon-column", &tableColumns.longitude},
        {"--depth-column", &tableColumns.depth},   {"--mag-column", &tableColumns.magnitude}};
    const char* const tableOptionHelp[] = {
        "The column of the date and time (or of the time of day beside --date-column)", "The column of the date",
        "The column of the latitude", "The column of the longitude", "The column of the depth",
        "The column of the magnitude"};
    for (size_t i = 0; i < std::size(tableOptions); ++i)
        quakes.add_option(tableOptions[i].first, *tableOptions[i].second, tableOptionHelp[i])->option_text("NAME");
    quakes.add_option("--depth-unit", depthUnitText, "The unit of the depths of a table or QuakeML: km or m (default "
                                                     "for a table: from the column's name, such as depth_m, else km; "
                                                     "for QuakeML: m)")
        ->option_text("UNIT");
    quakes.footer(recognisedQuakeFormats);
}

void QuakesConversion::check() {
    const char* const formats[] = {"quakeml", "usgs-csv", "geojson", "fdsn-text", "table", nullptr};
    checkFormatAndBox(formats, "quakeml, usgs-csv, geojson, fdsn-text or table");
    readTypesOption(typesText, types, allTypes);
    from = timeOption("--from", fromText, false);
    until = timeOption("--to", toText, true);
    if (!depthUnitText.empty()) {
        if (depthUnitText != "km" && depthUnitText != "m") badOptionValue("--depth-unit", "km or m", depthUnitText);
        tableColumns.depthUnit = depthUnitText;
    }
    const TableColumns& table = tableColumns;
    const bool tableNamed = !table.time.empty() || !table.date.empty() || !table.latitude.empty() ||
                            !table.longitude.empty() || !table.depth.empty() || !table.magnitude.empty();
    if (tableNamed && format.empty()) format = "table";
    if (tableNamed && format != "table") usageError("the column options apply to --format table only, not to " + format);
    if (!table.depthUnit.empty() && !format.empty() && format != "table" && format != "quakeml")
        usageError("--depth-unit applies to tables and QuakeML only, not to " + format);
    checkInputAndOutput();
    if (from && until && *from >= *until) usageError("--from must lie before --to");
}

const char* QuakesConversion::accepted() const {
    return "quakes reads text (UTF-8 or ASCII, gzip-compressed or not): QuakeML, USGS CSV, GeoJSON, FDSN "
           "text or a delimited table";
}

std::string QuakesConversion::guessFormat(std::string_view head, const std::string&) const {
    const std::string line = firstLine(head);
    if (looksLikeXml(line)) return "quakeml";
    if (looksLikeGeoJson(line)) return "geojson";
    // A notice in '#' lines whose last names the columns (the ISC-GEM catalogue) is a table,
    // though FDSN text opens with '#' too.
    if (commentedHeader(head)) return "table";
    if (looksLikeFdsnText(line)) return "fdsn-text";
    if (hasUsgsCsvHeader(line)) return "usgs-csv";
    return "table";
}

void QuakesConversion::run(std::FILE* summary, std::string& reading) const {
    std::vector<ImportedQuake> read;
    std::vector<std::string> formats;
    std::string names;  // the inputs as messages name them, for the nothing-kept message
    size_t withoutOrigin = 0;
    for (const std::string& path : inputs) {
        reading = path == "-" ? "standard input" : path;
        InputSource input(path);
        names += (names.empty() ? "" : ", ") + input.name();
        refuseNonText(input, accepted());
        formats.push_back(formatOf(input.head(), input.name()));
        if (!tableColumns.depthUnit.empty() && formats.back() != "table" && formats.back() != "quakeml")
            throw CommandLineError("--depth-unit applies to tables and QuakeML only, not to " + input.name() +
                                   ", read as " + formats.back() + " (whose depths are km)");
        std::string doubt;
        std::vector<ImportedQuake> quakes = readQuakes(input, formats.back(), tableColumns, withoutOrigin, doubt);
        // The conversion goes on: the depths may be right, and only the reader knows.
        if (!doubt.empty()) std::fprintf(stderr, "tremvis-import: warning: %s: %s\n", input.name().c_str(), doubt.c_str());
        if (read.empty()) read = std::move(quakes);
        else read.insert(read.end(), std::make_move_iterator(quakes.begin()), std::make_move_iterator(quakes.end()));
    }
    QuakeCounts counts;
    const std::vector<ImportedQuake> quakes =
        selectQuakes(std::move(read), QuakeSelection{region, from, until, types, allTypes, std::nullopt}, counts);
    // QuakeML events without an origin were read too, though never handed on.
    counts.read += withoutOrigin;
    std::string leftOut = quakesLeftOut(counts);
    if (withoutOrigin > 0) leftOut += ", " + std::to_string(withoutOrigin) + " without an origin";
    // Where the types alone emptied the catalogue, the message names the inputs and the way
    // to keep them, as a catalogue that marks every event with an unusual type looks broken.
    if (quakes.empty() && !counts.otherTypes.empty())
        throw ToolError(exitBadInput, names + ": nothing kept, no file written: read " + std::to_string(counts.read) +
                                          " quakes as " + formatsRead(formats) + " and left out " + leftOut +
                                          "; --types all keeps every type");
    if (quakes.empty())
        nothingKept("read " + std::to_string(counts.read) + " quakes as " + formatsRead(formats) + " and left out " +
                    leftOut);
    writeOutput(output, [&](std::FILE* stream) { writeQuakeFile(stream, quakes); });
    // Events a table's id column does not tell apart are kept, and the summary says how many.
    const std::string keptApart =
        counts.sharedIds > 0 ? "; kept " + std::to_string(counts.sharedIds) +
                                   " whose id an earlier event has (another time or place)"
                             : std::string();
    std::fprintf(summary, "tremvis-import: wrote %zu quakes to %s (read %zu as %s; left out %s%s)\n", counts.kept,
                 target().c_str(), counts.read, formatsRead(formats).c_str(), leftOut.c_str(), keptApart.c_str());
}
