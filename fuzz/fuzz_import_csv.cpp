// Any bytes through the importer's CSV readers (USGS catalogues and city lists),
// then its steps and writers and the viewer's loader. A reader may refuse the
// input only with a ToolError; any other exception escaping is a finding.
#include <cstddef>
#include <cstdint>

#include "import/formats/CityFormats.h"
#include "import/input/BadInput.h"
#include "import/formats/UsgsCsvFormat.h"
#include "support/ImportRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content = inputText(data, size);
    try {
        roundTripQuakes(readUsgsCsv("input.csv", content), size);
    } catch (const ToolError&) {
    }
    try {
        roundTripCities(readCityCsv("input.csv", content, CityFields{}), size);
    } catch (const ToolError&) {
    }
    try {
        CityFields needPopulation;
        needPopulation.populationNeeded = true;
        readCityCsv("input.csv", content, needPopulation);
    } catch (const ToolError&) {
    }
    return 0;
}
