// Any bytes through the importer's FDSN event text reader, then its steps and
// writers and the viewer's loader. The reader may refuse the input only with an
// ToolError; any other exception is a finding.
#include <cstddef>
#include <cstdint>

#include "import/input/BadInput.h"
#include "import/formats/FdsnTextFormat.h"
#include "support/ImportRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content = inputText(data, size);
    try {
        roundTripQuakes(readFdsnText("input.txt", content), size);
    } catch (const ToolError&) {
    }
    return 0;
}
