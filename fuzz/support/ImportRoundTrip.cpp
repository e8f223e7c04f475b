// The importer's steps and writers on fuzzed reader output, checked against the
// viewer's loader reading the written files back.
#include "support/ImportRoundTrip.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "import/ImportSteps.h"
#include "common/Region.h"
#include "import/output/ViewerFiles.h"
#include "scene/SceneStore.h"
#include "support/SceneFiles.h"

namespace {

// No box, then the boxes tremvis-import users give: California in degrees east,
// the same in degrees west, and one across the date line.
const std::optional<Region> selections[] = {
    std::nullopt,
    Region{235.0, 31.0, 247.0, 43.0},
    Region{-125.0, 31.0, -113.0, 43.0},
    Region{170.0, -50.0, 190.0, -30.0},
};
constexpr size_t selectionCount = sizeof selections / sizeof selections[0];

// The file the viewer was given, shown with a broken check.
const std::string* lastWritten = nullptr;

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken check: %s\n", what);
    if (lastWritten != nullptr) {
        std::fprintf(stderr, "the file written:\n%.4000s\n", lastWritten->c_str());
    }
    std::abort();
}

// The bytes a writer produces, in memory.
template <typename Write>
std::string written(Write write) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) std::abort();
    write(stream);
    std::fclose(stream);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

SceneFiles& sceneFiles() {
    static SceneFiles* files = [] {
        silenceConsole();
        return new SceneFiles;
    }();
    return *files;
}

// Loads the three files, one of them replaced by bytes.
void loadWith(SceneFile file, const std::string& bytes, SceneStore& store) {
    SceneFiles& files = sceneFiles();
    lastWritten = &bytes;
    files.write(file, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    check(store.load(files.path(SceneFile::landscape), files.path(SceneFile::quakes), files.path(SceneFile::cities)),
          "the viewer opens the written files");
}

}  // namespace

std::string inputText(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

void roundTripQuakes(const std::vector<ImportedQuake>& quakes, size_t variant) {
    for (size_t i = 0; i < selectionCount; ++i) {
        QuakeCounts counts;
        const std::vector<ImportedQuake> kept =
            selectQuakes(quakes, QuakeSelection{selections[i], {}, {}, {}, i % 2 == 1, std::nullopt}, counts);
        check(counts.kept == kept.size(), "kept count");
        size_t otherTypes = 0;
        for (const auto& [type, count] : counts.otherTypes) otherTypes += count;
        check(counts.read == counts.repeated + otherTypes + counts.withoutMagnitude + counts.outsideRegion +
                                 counts.outsideTime + counts.kept,
              "every quake counted once");
        std::string bytes = written([&](std::FILE* out) { writeQuakeFile(out, kept); });
        if (i != variant % selectionCount) continue;
        SceneStore store;
        loadWith(SceneFile::quakes, bytes, store);
        check(store.skippedQuakeLines().count == 0, "the viewer skips no written quake");
        check(static_cast<size_t>(store.quakeCount()) == kept.size(), "the viewer stores every written quake");
    }
}

void roundTripRings(const GeoOutlines& outlines, size_t variant) {
    constexpr double spacings[] = {0.0, 0.5};
    for (size_t i = 0; i < selectionCount; ++i) {
        RingCounts counts;
        const double spacing = spacings[(variant / selectionCount) % 2];
        const GeoOutlines kept = selectRings(outlines, selections[i], spacing, counts);
        std::string bytes = written([&](std::FILE* out) { writeLandscapeFile(out, kept); });
        if (i != variant % selectionCount) continue;
        const size_t nonEmpty = kept.rings.size() + kept.lines.size();
        SceneStore store;
        loadWith(SceneFile::landscape, bytes, store);
        check(store.skippedLandscapeLines().count == 0, "the viewer skips no written point");
        check(static_cast<size_t>(store.coastPointCount()) == counts.points, "the viewer stores every written point");
        MapPoint* points = store.copyCoastPoints();
        size_t ringEnds = 0;
        for (int p = 0; p < store.coastPointCount(); ++p) ringEnds += points[p].endsRing;
        delete[] points;
        check(ringEnds == nonEmpty, "the viewer closes each written ring once");
    }
}

void roundTripCities(const std::vector<ImportedCity>& cities, size_t variant) {
    for (size_t i = 0; i < selectionCount; ++i) {
        // With a limit or a spacing the cities are taken most populous first.
        const size_t largest = variant & 4 ? 3 : 0;
        const double spacing = variant & 8 ? 1.0 : 0.0;
        CityCounts counts;
        const std::vector<ImportedCity> kept = selectCities(cities, selections[i], largest, spacing, counts);
        check(counts.kept == kept.size(), "kept count");
        std::string bytes = written([&](std::FILE* out) { writeCityFile(out, kept); });
        if (i != variant % selectionCount) continue;
        SceneStore store;
        loadWith(SceneFile::cities, bytes, store);
        check(store.skippedCityLines().count == 0, "the viewer skips no written city");
        check(static_cast<size_t>(store.cityCount()) == kept.size(), "the viewer stores every written city");
        CityRecord* read = store.copyCities();
        for (size_t c = 0; c < kept.size(); ++c) {
            check(std::strcmp(read[c].name, kept[c].name.c_str()) == 0, "the viewer reads each name back unchanged");
        }
        delete[] read;
    }
}
