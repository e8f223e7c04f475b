// Any bytes through the importer's delimited-table reader (separator and columns guessed,
// and once more with every column named), then its steps and writers and the viewer's
// loader. The reader may refuse the input only with a ToolError.
#include <cstddef>
#include <cstdint>

#include "import/input/BadInput.h"
#include "import/formats/QuakeRows.h"
#include "import/formats/TableFormat.h"
#include "support/ImportRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content = inputText(data, size);
    try {
        roundTripQuakes(readQuakeTable("input.csv", content, TableColumns{}), size);
    } catch (const ToolError&) {
    }
    // The first line's first fields named as the columns, so the named path is fuzzed too.
    TableColumns named;
    named.time = content.substr(0, content.find_first_of(",;|\t\n"));
    named.latitude = named.time;
    named.depthUnit = size % 2 == 0 ? "m" : "km";
    try {
        roundTripQuakes(readQuakeTable("input.csv", content, named), size + 1);
    } catch (const ToolError&) {
    }
    int64_t hundredths = 0;
    parseTableTime(content.substr(0, 64), hundredths);
    return 0;
}
