// The cities conversion: its options, the format of its input, and the cities from the list
// read to the file written.
#include "import/command/CitiesConversion.h"

#include "format/StrictNumbers.h"
#include "import/input/BadInput.h"
#include "import/ImportSteps.h"
#include "import/formats/QuakeMlFormat.h"
#include "import/input/InputSource.h"
#include "import/input/LineBound.h"
#include "import/output/OutputTarget.h"
#include "import/output/ViewerFiles.h"

CitiesConversion::CitiesConversion(CLI::App& app)
    : Conversion(app, "cities", "Convert a city list", "The city list to read (- for standard input)", "csv, json") {
    CLI::App& cities = command();
    cities.add_option("--largest", largestText, "Keep the N most populous cities")->option_text("N");
    cities.add_option("--spacing", spacingText,
                      "Leave out a city within that great-circle distance of a more populous one kept")
        ->option_text("KM");
    cities.add_option("--spread", spreadText,
                      "How --spacing keeps cities apart: circles (the default) or labels (the largest half of "
                      "--largest first, the rest where their labels, a sixth of the spacing tall, meet none kept)")
        ->option_text("circles|labels");
    cities.add_option("--name", fields.name,
                      "The field of the name (default: the first of city, name, city_ascii, asciiname)")
        ->option_text("FIELD");
    cities.add_option("--population", fields.population,
                      "The field of the population (default: population, pop, pop_max)")
        ->option_text("FIELD");
    cities.add_option("--lat", fields.latitude, "The field of the latitude (default: lat, latitude)")
        ->option_text("FIELD");
    cities.add_option("--lon", fields.longitude, "The field of the longitude (default: lon, lng, long, longitude)")
        ->option_text("FIELD");
}

void CitiesConversion::check() {
    if (inputs.size() > 1) usageError("more than one input file: \"" + inputs[0] + "\" and \"" + inputs[1] + "\"");
    const char* const formats[] = {"csv", "json", nullptr};
    checkFormatAndBox(formats, "csv or json");
    if (!largestText.empty()) {
        int64_t count = 0;
        if (!parseStrictInteger(largestText, count) || count < 1) badOptionValue("--largest", "a count of 1 or more", largestText);
        largest = static_cast<size_t>(count);
        fields.populationNeeded = true;
    }
    if (!spacingText.empty()) {
        if (!parseStrictDouble(spacingText, spacing) || spacing < 0.0)
            badOptionValue("--spacing", "a distance of 0 or more kilometres", spacingText);
        fields.populationNeeded = true;
    }
    if (!spreadText.empty()) {
        if (spreadText != "circles" && spreadText != "labels") badOptionValue("--spread", "circles or labels", spreadText);
        spread = spreadText == "labels" ? CitySpread::labels : CitySpread::circles;
        if (spacingText.empty()) usageError("--spread needs --spacing, which sets the labels' size");
    }
    checkInputAndOutput();
}

const char* CitiesConversion::accepted() const { return "cities reads CSV or JSON text (gzip-compressed or not)"; }

std::string CitiesConversion::guessFormat(std::string_view head, const std::string& file) const {
    const std::string line = firstLine(head);
    if (looksLikeXml(line)) throw ToolError(exitBadInput, file + ": looks like XML; " + accepted());
    return looksLikeCityJson(line) ? "json" : "csv";
}

void CitiesConversion::run(std::FILE* summary, std::string& reading) const {
    std::string format;
    const std::unique_ptr<InputSource> input = openTextInput(inputs.front(), reading, format);
    std::vector<ImportedCity> read;
    if (format == "json") {
        read = readCityJson(input->name(), *input, fields);
    } else {
        LineBound bound(input->name());
        read = readCityCsv(input->name(), readRestOfLines(*input, bound), fields);
    }
    CityCounts counts;
    const std::vector<ImportedCity> cities = selectCities(std::move(read), region, largest, spacing, counts, spread);
    char leftOut[200];
    std::snprintf(leftOut, sizeof leftOut,
                  "%zu without a name, %zu outside the box, %zu closer than the spacing, %zu beyond the largest",
                  counts.withoutName, counts.outsideRegion, counts.tooClose, counts.beyondLargest);
    if (cities.empty())
        nothingKept("read " + std::to_string(counts.read) + " cities as " + format + " and left out " + leftOut);
    writeOutput(output, [&](std::FILE* stream) { writeCityFile(stream, cities); });
    std::fprintf(summary, "tremvis-import: wrote %zu cities to %s (read %zu as %s; left out %s)\n", counts.kept,
                 target().c_str(), counts.read, format.c_str(), leftOut);
}
