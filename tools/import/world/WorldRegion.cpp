// The world data's folder, the scale of a box, and the box cut into the viewer's files.
#include "import/world/WorldRegion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/AtomicFile.h"
#include "import/formats/CityFormats.h"
#include "import/input/BadInput.h"
#include "import/ImportSteps.h"
#include "import/input/InputSource.h"
#include "import/formats/TopoJsonFormat.h"
#include "import/formats/PlateModelFormat.h"
#include "import/geometry/PolygonClip.h"
#include "import/geometry/RingGeometry.h"
#include "import/output/PlatesFile.h"
#include "import/output/ViewerFiles.h"
#include "import/world/WorldPlates.h"

const char* const worldCountriesFile = "countries-10m.json.gz";
const char* const worldStatesFile = "states-10m.json.gz";
const char* const worldCitiesFile = "cities.csv.gz";

namespace {

// The bundled California box and how its files were made (tools/fetch-data).
constexpr double bundledLongerSideDegrees = 13.0;
constexpr double bundledThinDegrees = 0.02;
constexpr double bundledCitySpacingKm = 180.0;
constexpr size_t bundledLargestCities = 14;

bool holdsWorldData(const std::string& folder) {
    struct stat status {};
    return ::stat((folder + "/" + worldCountriesFile).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The folder of the running program, from the kernel's own link, so that a package
// unpacked anywhere (or the build tree) finds the data installed beside it.
std::string programFolder() {
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return std::string();
    const std::string program(path.data(), static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

std::string readWorldFile(const std::string& folder, const char* name) {
    InputSource input(folder + "/" + name);
    refuseNonText(input, "the world data is text, gzip-compressed");
    return input.readRest();
}

// Makes the output folder unless it is there; its parent must exist, as for mkdir.
void makeFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0777) == 0) return;
    const int reason = errno;
    struct stat status {};
    if (reason == EEXIST && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
    throw ToolError(exitFileError, folder + ": cannot make the folder: " +
                                         (reason == EEXIST ? std::string("not a folder") : std::strerror(reason)));
}

void openOutput(AtomicFile& file, const std::string& path) {
    if (!file.open(path)) throw ToolError(exitFileError, file.error());
}

void commitOutput(AtomicFile& file) {
    if (!file.commit()) throw ToolError(exitFileError, file.error());
}

}  // namespace

std::string worldDataFolder() {
    std::vector<std::string> tried;
    const std::string beside = programFolder();
    if (!beside.empty()) tried.push_back(beside + "/../share/tremvis/data/world");
    tried.push_back(TREMVIS_WORLD_DATA_DIR);
    for (const std::string& folder : tried) {
        if (holdsWorldData(folder)) return folder;
    }
    std::string names;
    for (const std::string& folder : tried) names += (names.empty() ? "" : " or ") + folder;
    throw ToolError(exitFileError, std::string("no world data (") + worldCountriesFile + ") in " + names);
}

RegionScale regionScale(const Region& box) {
    const double longerSide = std::max(box.east - box.west, box.north - box.south);
    const double factor = longerSide / bundledLongerSideDegrees;
    return RegionScale{bundledThinDegrees * factor, bundledCitySpacingKm * factor, bundledLargestCities};
}

RegionWritten writeWorldRegion(const Region& box, const std::string& outDir, const std::string& worldFolder) {
    RegionWritten written;
    written.scale = regionScale(box);
    const std::optional<Region> region = box;

    // Rings are thinned and cut as they are read, so the world's coasts are never held
    // whole; the borders follow the rings in the file, as the landscape conversion writes them.
    GeoOutlines kept;
    RingCounts ringCounts;
    std::vector<GeoLine> borders;
    GeoOutlines land;
    const auto onRing = [&](GeoRing&& ring) {
        for (GeoRing& piece : clipPolygonToRegion(thinRing(ring, written.scale.thinDegrees), box))
            land.rings.push_back(std::move(piece));
        selectRing(std::move(ring), region, written.scale.thinDegrees, ringCounts, kept);
    };
    const auto onLine = [&](GeoLine&& line) { borders.push_back(std::move(line)); };
    const std::vector<std::string> borderObjects = {"countries", "states"};
    for (const char* name : {worldCountriesFile, worldStatesFile}) {
        readTopoJson(worldFolder + "/" + name, readWorldFile(worldFolder, name), {}, borderObjects, onRing, onLine);
    }
    for (GeoLine& line : borders) selectLine(std::move(line), region, written.scale.thinDegrees, ringCounts, kept);
    borders.clear();

    CityFields fields;
    fields.populationNeeded = true;
    CityCounts cityCounts;
    const std::string citiesPath = worldFolder + "/" + worldCitiesFile;
    const std::vector<ImportedCity> cities =
        selectCities(readCityCsv(citiesPath, readWorldFile(worldFolder, worldCitiesFile), fields), region,
                     written.scale.largestCities, written.scale.citySpacingKm, cityCounts, CitySpread::labels);

    const std::vector<PlateBoundary> plates =
        platesInRegion(readPlateModel(worldFolder + "/" + worldPlatesFile, readWorldFile(worldFolder, worldPlatesFile)),
                       box, written.scale.thinDegrees);

    makeFolder(outDir);
    written.landscapePath = outDir + "/landscape.txt";
    written.citiesPath = outDir + "/cities.txt";
    written.platesPath = outDir + "/plates.txt";
    written.landPath = outDir + "/land.txt";
    AtomicFile landscapeFile;
    AtomicFile citiesFile;
    AtomicFile platesFile;
    AtomicFile landFile;
    openOutput(landscapeFile, written.landscapePath);
    openOutput(citiesFile, written.citiesPath);
    openOutput(platesFile, written.platesPath);
    openOutput(landFile, written.landPath);
    writeLandscapeFile(landscapeFile.stream(), kept);
    writeCityFile(citiesFile.stream(), cities);
    writePlatesFile(platesFile.stream(), plates);
    writeLandscapeFile(landFile.stream(), land);
    commitOutput(landscapeFile);
    commitOutput(citiesFile);
    commitOutput(platesFile);
    commitOutput(landFile);
    written.landRings = land.rings.size();

    written.rings = ringCounts.kept;
    written.lines = ringCounts.linesKept;
    written.points = ringCounts.points;
    written.cities = cityCounts.kept;
    const PlateCounts plateCounts = countPlates(plates);
    written.plateLines = plateCounts.lines;
    written.subductionZones = plateCounts.subductionZones;
    written.platePoints = plateCounts.points;
    return written;
}

bool startUpViewHolds(const Region& box) {
    return std::max(box.east - box.west, box.north - box.south) <= bundledLongerSideDegrees;
}

static std::string shellWord(const std::string& text) {
    const char* plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-+=:,";
    if (!text.empty() && text.find_first_not_of(plain) == std::string::npos) return text;
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string wholeBoxCommand(const Region& box, const RegionWritten& written, const std::string& quakes) {
    if (startUpViewHolds(box)) return std::string();
    return "to see the box whole: tremvis " + shellWord(written.landscapePath) + " " + shellWord(quakes) + " " +
           shellWord(written.citiesPath) + " --plates " + shellWord(written.platesPath) + " --fit";
}

std::string describeRegionWritten(const RegionWritten& written) {
    char text[160];
    std::snprintf(text, sizeof text, "(coast thinned to %.3g degrees, cities spread at %.0f km)", written.scale.thinDegrees,
                  written.scale.citySpacingKm);
    return "wrote " + std::to_string(written.rings) + " rings and " + std::to_string(written.lines) + " lines of " +
           std::to_string(written.points) + " points to " + written.landscapePath + ", " +
           std::to_string(written.cities) + " cities to " + written.citiesPath + ", " +
           std::to_string(written.plateLines) +
           (written.plateLines == 1 ? " plate boundary of " : " plate boundaries of ") +
           std::to_string(written.platePoints) +
           " points (" + std::to_string(written.subductionZones) +
           (written.subductionZones == 1 ? " subduction zone) to " : " subduction zones) to ") + written.platesPath +
           " and " + std::to_string(written.landRings) +
           (written.landRings == 1 ? " land polygon to " : " land polygons to ") + written.landPath + " " + text;
}
