// The landscape conversion: its options, the format of each input, and the rings and lines
// from the polygons read to the file written.
#include "import/command/LandscapeConversion.h"

#include <algorithm>

#include "common/CommandLine.h"
#include "format/StrictNumbers.h"
#include "import/input/BadInput.h"
#include "import/ImportSteps.h"
#include "import/formats/GeoJsonFormat.h"
#include "import/formats/QuakeMlFormat.h"
#include "import/formats/TopoJsonFormat.h"
#include "import/input/InputSource.h"
#include "import/output/OutputTarget.h"
#include "import/output/ViewerFiles.h"

LandscapeConversion::LandscapeConversion(CLI::App& app)
    : Conversion(app, "landscape", "Convert land or coast polygons, or coast lines",
                 "The polygons or lines to read (- for standard input), drawn together", "geojson, topojson"),
      maxPoints(defaultMaxPoints) {
    CLI::App& landscape = command();
    landscape.add_option("--thin", thinText, "Keep coast points at least that far apart (before clipping)")
        ->option_text("DEGREES");
    landscape
        .add_option("--borders", borders,
                    "A TopoJSON object (countries, states) whose shared arcs are written as border lines (repeatable)")
        ->option_text("NAME");
    landscape.add_option("--object", objects,
                         "A TopoJSON object to read as land (repeatable); by default land, else every object of an input "
                         "without --borders objects")
        ->option_text("NAME");
    landscape
        .add_option("--max-points", maxPointsText,
                    "The most points the rings may hold in all, counted as they are read (default 10000000)")
        ->option_text("N");
}

void LandscapeConversion::check() {
    const char* const formats[] = {"geojson", "topojson", nullptr};
    checkFormatAndBox(formats, "geojson or topojson");
    if (!thinText.empty() && (!parseStrictDouble(thinText, thinSpacing) || thinSpacing < 0.0))
        badOptionValue("--thin", "a spacing of 0 or more degrees", thinText);
    if (!maxPointsText.empty()) {
        int64_t count = 0;
        if (!parseStrictInteger(maxPointsText, count) || count < 1) badOptionValue("--max-points", "a count of 1 or more", maxPointsText);
        maxPoints = static_cast<size_t>(count);
    }
    checkInputAndOutput();
}

const char* LandscapeConversion::accepted() const {
    return "landscape reads GeoJSON or TopoJSON text (gzip-compressed or not)";
}

std::string LandscapeConversion::guessFormat(std::string_view head, const std::string& file) const {
    if (looksLikeXml(firstLine(head))) throw ToolError(exitBadInput, file + ": looks like XML; " + accepted());
    return looksLikeTopoJson(head) ? "topojson" : "geojson";
}

void LandscapeConversion::run(std::FILE* summary, std::string& reading) const {
    // Each ring is thinned, clipped and written as soon as it is read, so that one ring is
    // held at a time. The open lines follow the rings in the file and wait until then; a
    // target that shows what is written at once gets everything only once all input has
    // been read, so a bad input leaves nothing there either.
    OutputTarget out(output);
    const bool streaming = !out.immediate();
    if (streaming) writeLandscapeHeader(out.stream());
    GeoOutlines kept;
    RingCounts counts;
    const auto onRing = [&](GeoRing&& ring) {
        selectRing(std::move(ring), region, thinSpacing, counts, kept);
        if (!streaming) return;
        for (const GeoRing& part : kept.rings) writeLandscapeRing(out.stream(), part);
        kept.rings.clear();
    };
    // Lines (borders, and coasts given as lines) are selected after every ring, as they come
    // after the rings in the file.
    std::vector<GeoLine> lines;
    const auto onLine = [&](GeoLine&& line) { lines.push_back(std::move(line)); };
    size_t coastLines = 0;
    const RingSink onCoastLine = [&](GeoLine&& line) {
        ++coastLines;
        lines.push_back(std::move(line));
    };
    std::vector<std::string> formats;
    std::vector<std::string> bordersFound;
    for (const std::string& path : inputs) {
        std::string format;
        const std::unique_ptr<InputSource> input = openTextInput(path, reading, format);
        formats.push_back(format);
        if (format != "topojson") {
            readPolygonGeoJson(input->name(), *input, onRing, maxPoints, &onCoastLine);
            continue;
        }
        const std::vector<std::string> found =
            readTopoJson(input->name(), *input, objects, borders, onRing, onLine, maxPoints);
        bordersFound.insert(bordersFound.end(), found.begin(), found.end());
    }
    for (GeoLine& line : lines) selectLine(std::move(line), region, thinSpacing, counts, kept);
    // The TopoJSON options apply to the TopoJSON inputs; some input must be one.
    if (std::find(formats.begin(), formats.end(), "topojson") == formats.end() && (!objects.empty() || !borders.empty()))
        throw CommandLineError(std::string(objects.empty() ? "--borders" : "--object") + " applies to TopoJSON input only");
    for (const std::string& name : borders) {
        if (std::find(bordersFound.begin(), bordersFound.end(), name) == bordersFound.end())
            throw ToolError(exitBadInput, "--borders " + name + ": no input has an object of that name");
    }
    const std::string format = formatsRead(formats);
    const size_t borderLines = counts.linesRead - coastLines;
    const std::string readText = std::to_string(counts.read) + " rings" +
                                 (coastLines > 0 ? " and " + std::to_string(coastLines) + " lines of coast" : "") +
                                 (borderLines > 0 ? " and " + std::to_string(borderLines) + " border lines" : "");
    if (counts.kept == 0 && counts.linesKept == 0)
        nothingKept("read " + readText + " as " + format + "; none has 3 points " + (region ? "inside the box" : "left") +
                    (thinSpacing > 0.0 ? " after thinning" : ""));
    if (streaming) {
        for (const GeoLine& line : kept.lines) writeLandscapeLine(out.stream(), line);
    } else {
        writeLandscapeFile(out.stream(), kept);
    }
    out.commit();
    std::fprintf(summary, "tremvis-import: wrote %zu rings and %zu lines of %zu points to %s (read %s as %s)\n",
                 counts.kept, counts.linesKept, counts.points, target().c_str(), readText.c_str(), format.c_str());
}
