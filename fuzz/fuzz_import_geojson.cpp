// Any bytes through the importer's GeoJSON readers (quake feeds, land polygons and
// city lists), then its steps and writers and the viewer's loader. A reader may
// refuse the input only with a ToolError; any other exception is a finding.
#include <cstddef>
#include <cstdint>

#include "import/formats/CityFormats.h"
#include "import/input/BadInput.h"
#include "import/formats/GeoJsonFormat.h"
#include "support/ImportRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content = inputText(data, size);
    try {
        roundTripQuakes(readQuakeGeoJson("input.geojson", content), size);
    } catch (const ToolError&) {
    }
    try {
        roundTripRings(GeoOutlines{readPolygonGeoJson("input.geojson", content), {}}, size);
    } catch (const ToolError&) {
    }
    try {
        roundTripCities(readCityJson("input.geojson", content, CityFields{}), size);
    } catch (const ToolError&) {
    }
    return 0;
}
