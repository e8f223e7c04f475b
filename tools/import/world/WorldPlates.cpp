// Plate boundaries cut to a box as the coast's open lines are: thinned, then clipped at
// every whole-turn shift of their unwrapped longitudes.
#include "import/world/WorldPlates.h"

#include "format/InputFormats.h"
#include "import/geometry/RingGeometry.h"

const char* const worldPlatesFile = "PB2002_boundaries.dig.txt.gz";

std::vector<PlateBoundary> platesInRegion(const std::vector<PlateBoundary>& boundaries, const Region& box,
                                          double spacing) {
    std::vector<PlateBoundary> kept;
    for (const PlateBoundary& boundary : boundaries) {
        const GeoLine thinned = thinLine(boundary.line, spacing);
        if (thinned.empty()) continue;
        std::vector<GeoLine> pieces;
        clipLineToRegion(thinned, box, pieces);
        for (GeoLine& piece : pieces)
            if (piece.size() >= 2) kept.push_back({boundary.title, std::move(piece)});
    }
    return kept;
}

PlateCounts countPlates(const std::vector<PlateBoundary>& boundaries) {
    PlateCounts counts;
    for (const PlateBoundary& boundary : boundaries) {
        ++counts.lines;
        counts.points += boundary.line.size();
        if (boundary.title.size() > plateTitleKind && boundary.title[plateTitleKind] != plainBoundary)
            ++counts.subductionZones;
    }
    return counts;
}
