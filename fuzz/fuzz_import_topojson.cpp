// Any bytes through the importer's TopoJSON reader, by default with the borders of a
// "countries" object and with one named object, then its steps and writers and the viewer's loader. The reader may
// refuse the input only with a ToolError; any other exception is a finding.
#include <cstddef>
#include <cstdint>

#include "import/input/BadInput.h"
#include "import/formats/TopoJsonFormat.h"
#include "support/ImportRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content = inputText(data, size);
    try {
        roundTripRings(readTopoJson("input.topojson", content, {}, {"countries"}).outlines, size);
    } catch (const ToolError&) {
    }
    try {
        readTopoJson("input.topojson", content, {"land"});
    } catch (const ToolError&) {
    }
    return 0;
}
