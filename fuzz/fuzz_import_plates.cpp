// Any bytes through the importer's reader of the plate model, then its cutting to boxes
// (the whole world, California in degrees east, one across the date line), its plates
// file, and the viewer's reading of that file and its subduction teeth: every boundary
// written must come back whole, every point inside its box. The reader may refuse the
// input only with a ToolError; any other exception or a broken check is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "draw/MapGeometry.h"
#include "import/formats/PlateModelFormat.h"
#include "import/input/BadInput.h"
#include "import/output/PlatesFile.h"
#include "import/world/WorldPlates.h"
#include "scene/Console.h"
#include "scene/PlateBoundaries.h"
#include "support/ImportRoundTrip.h"

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken check: %s\n", what);
    std::abort();
}

// The plates file's path, made once; the console's lines go nowhere.
const std::string& platesPath() {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz-plates-XXXXXX";
        const int descriptor = mkstemp(name);
        check(descriptor >= 0, "a scratch file");
        close(descriptor);
        std::freopen("/dev/null", "w", stdout);
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<PlateBoundary> read;
    try {
        read = readPlateModel("input.dig", inputText(data, size));
    } catch (const ToolError&) {
        return 0;
    }
    const Region boxes[] = {{-180, -90, 180, 90}, {235, 31, 247, 43}, {170, -50, 190, -30}};
    for (const Region& box : boxes) {
        const std::vector<PlateBoundary> kept = platesInRegion(read, box, size % 2 == 0 ? 0.0 : 0.05);
        size_t points = 0;
        for (const PlateBoundary& boundary : kept) {
            check(boundary.line.size() >= 2, "a piece of two points or more");
            // The cut points come of one multiply and add: within a hair of the box's edge.
            constexpr double hair = 1e-9;
            for (const GeoPoint& p : boundary.line)
                check(p.latitude >= box.south - hair && p.latitude <= box.north + hair &&
                          p.longitude >= box.west - hair && p.longitude <= box.east + hair,
                      "every point inside its box");
            points += boundary.line.size();
        }
        std::FILE* file = std::fopen(platesPath().c_str(), "w");
        check(file != nullptr, "the plates file opens");
        writePlatesFile(file, kept);
        std::fclose(file);
        PlateBoundaries plates;
        check(loadPlateBoundaries(platesPath().c_str(), 0.0f, 0.0f, plates), "the viewer reads the plates file");
        check(plates.lines.size() == kept.size() && plates.points.size() == points, "every boundary comes back");
        for (const PlateLine& line : plates.lines)
            subductionTeeth(&plates.points[static_cast<size_t>(line.first)], line.count, line.upper, 0.1f, 0.25f);
    }
    return 0;
}
