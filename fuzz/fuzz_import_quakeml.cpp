// Any bytes through the importer's input handling (gzip, byte order mark, the refusal of
// what is not text) and its QuakeML reader, then its steps and writers and the viewer's
// loader. The reader may refuse the input only with a ToolError.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "import/input/BadInput.h"
#include "import/input/InputSource.h"
#include "import/formats/QuakeMlFormat.h"
#include "support/ImportRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (stream == nullptr) return 0;
    std::vector<ImportedQuake> quakes;
    try {
        InputSource input(stream, "input.quakeml");
        describeNonText(input.head());
        size_t withoutOrigin = 0;
        readQuakeMl(input, [&](ImportedQuake& quake) { quakes.push_back(quake); }, withoutOrigin);
    } catch (const ToolError&) {
        return 0;
    }
    roundTripQuakes(quakes, size);
    return 0;
}
