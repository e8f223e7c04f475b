// Plate boundaries as lines of the viewer's kind: a title line, then points.
#include "import/output/PlatesFile.h"

#include "format/InputFormats.h"

void writePlatesFile(std::FILE* out, const std::vector<PlateBoundary>& boundaries) {
    std::fprintf(out, "%s\n", platesFileHeader);
    for (const PlateBoundary& boundary : boundaries) {
        std::fprintf(out, "%s\n", boundary.title.c_str());
        for (const GeoPoint& point : boundary.line) std::fprintf(out, "%.4f,%.4f\n", point.latitude, point.longitude);
    }
}
