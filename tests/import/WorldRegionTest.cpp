// Any box of the world data cut into the viewer's landscape and cities, as the bundled
// California files were made: the same path, scaled to the box.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "import/input/BadInput.h"
#include "import/world/WorldRegion.h"

namespace {

const std::string sourceWorld = std::string(TREMVIS_SOURCE_DIR) + "/data/world";

struct WrittenPoint {
    double latitude, longitude;
};

// The "latitude,longitude" lines of a landscape file, or the first two fields of a city file's.
std::vector<WrittenPoint> writtenPoints(const std::string& path) {
    std::istringstream in(readFile(path));
    std::string line;
    std::getline(in, line);
    std::vector<WrittenPoint> points;
    while (std::getline(in, line)) {
        const size_t comma = line.find(',');
        if (comma != std::string::npos) points.push_back({std::stod(line), std::stod(line.substr(comma + 1))});
    }
    return points;
}

TEST(RegionScale, GrowsWithTheLongerSide) {
    struct Row {
        const char* name;
        Region box;
        double thinDegrees, spacingKm;
    };
    const Row rows[] = {
        {"the bundled California box", {-125, 31, -112, 43}, 0.02, 180},
        {"Japan, wider than tall", {128, 30, 146, 46}, 0.02 * 18 / 13, 180.0 * 18 / 13},
        {"Chile, taller than wide", {-77, -56, -65, -17}, 0.02 * 3, 540},
        {"the whole Earth", {-180, -90, 180, 90}, 0.02 * 360 / 13, 180.0 * 360 / 13},
        {"one degree", {10, 45, 11, 46}, 0.02 / 13, 180.0 / 13},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RegionScale scale = regionScale(row.box);
        EXPECT_NEAR(scale.thinDegrees, row.thinDegrees, 1e-12);
        EXPECT_NEAR(scale.citySpacingKm, row.spacingKm, 1e-9);
        EXPECT_EQ(scale.largestCities, 14u);
    }
}

// The bundled landscape came from the same sources with the same settings, so the bundled box
// must give it back byte for byte: the data, the clipping and the borders all meet here. (Its
// cities differ: the bundled file keeps circles of 180 km for the start-up view.) The program
// finds the world data from the build tree as an installed one finds its own.
TEST(WorldRegion, BundledBoxGivesTheBundledLandscape) {
    ScratchFolder folder;
    const std::string out = folder.path("california");
    const ToolRun run = runImportTool({"region", "--box", "-125,31,-112,43", "--out-dir", out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "tremvis-import: wrote 8 rings and 15 lines of 2251 points to " + out +
                           "/landscape.txt, 14 cities to " + out +
                           "/cities.txt, 4 plate boundaries of 47 points (1 subduction zone) to " + out +
                           "/plates.txt and 9 land polygons to " + out + "/land.txt (coast thinned to 0.02 degrees, cities spread at 180 km)\n");
    EXPECT_EQ(readFile(out + "/landscape.txt"), readFile(std::string(TREMVIS_SOURCE_DIR) + "/data/landscape.txt"));
}

TEST(WorldRegion, RealBoxesStayInTheBoxWithContinuousLongitudes) {
    struct Row {
        const char* name;
        Region box;
        std::vector<std::string> cities;  // among those written
        std::vector<std::string> absent;  // not written
    };
    // The cities people name, largest first: where 14 cities a scaled 180 km apart left most
    // of them out for remote places (Mudanjiang, Hulin, Adamstown), the largest come first and
    // the rest are spread by their labels. Each place has its own figure: no district's
    // (Saidu Sharif, a town of the Swat valley, was listed with Swat's 1.9 million).
    const Row rows[] = {
        {"Japan", {128, 30, 146, 46}, {"Tokyo", "Osaka", "Nagoya", "Yokohama", "Fukuoka", "Sapporo"}, {"Hulin"}},
        {"Chile", {-77, -56, -65, -17}, {"Santiago", "Antofagasta", "Temuco"}, {"Puente Alto", "Maip\xFA"}},
        {"Indonesia", {94, -11, 141, 6}, {"Jakarta", "Surabaya", "Medan", "Singapore"}, {"Bekasi", "Depok"}},
        {"Italy", {6, 36, 19, 48}, {"Rome", "Milan", "Palermo"}, {}},
        {"Himalaya", {70, 25, 95, 37}, {"Delhi", "Lahore", "Rawalpindi", "Kathmandu", "Agra"}, {"Saidu Sharif"}},
        // Across the date line: Tonga and Samoa east of it are written past 180, beside Fiji,
        // and Alaska's west beside Chukotka.
        {"Fiji and Tonga", {170, -25, 190, -10}, {"Suva", "Nuku'alofa", "Apia"}, {}},
        {"Alaska", {172, 51, 230, 72}, {"Anchorage", "Fairbanks", "Juneau", "Anadyr"}, {}},
        {"the whole world", {-180, -90, 180, 90}, {"Shanghai", "Beijing", "Mumbai", "New York City", "S\xE3o Paulo", "Moscow"},
         {"Adamstown", "Shenzhen"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchFolder folder;
        const RegionWritten written = writeWorldRegion(row.box, folder.path("out"), sourceWorld);
        EXPECT_GT(written.rings + written.lines, 0u);
        EXPECT_GT(written.cities, 0u);
        EXPECT_LE(written.cities, 14u);
        for (const std::string& path : {written.landscapePath, written.citiesPath}) {
            const std::vector<WrittenPoint> points = writtenPoints(path);
            ASSERT_FALSE(points.empty()) << path;
            for (const WrittenPoint& point : points) {
                ASSERT_TRUE(point.latitude >= row.box.south && point.latitude <= row.box.north &&
                            point.longitude >= row.box.west && point.longitude <= row.box.east)
                    << path << ": " << point.latitude << "," << point.longitude;
            }
        }
        const std::string cities = readFile(written.citiesPath);
        for (const std::string& city : row.cities) EXPECT_NE(cities.find("," + city + "\n"), std::string::npos) << city;
        for (const std::string& city : row.absent) EXPECT_EQ(cities.find("," + city + "\n"), std::string::npos) << city;
    }
}

// The loops of a landscape file, each ended by a line without a comma.
std::vector<std::vector<WrittenPoint>> writtenLoops(const std::string& path) {
    std::istringstream in(readFile(path));
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<WrittenPoint>> loops(1);
    while (std::getline(in, line)) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos) loops.emplace_back();
        else loops.back().push_back({std::stod(line), std::stod(line.substr(comma + 1))});
    }
    if (loops.back().empty()) loops.pop_back();
    return loops;
}

// Antarctica's ring round the pole is closed by a short step across 180 degrees; taken as
// an edge back across the map, it drew a line along 84.3 degrees south in every box that
// reaches that far. No edge the viewer draws (a loop's closing one included) may be longer
// than the coast's own, a couple of degrees at most.
TEST(WorldRegion, NoEdgeRunsAcrossTheMap) {
    const Region boxes[] = {
        {-180, -90, 180, 90}, {-180, -90, 180, -60}, {0, -90, 360, -60}, {-90, -90, -30, -60}, {150, -90, 210, -70}};
    for (const Region& box : boxes) {
        SCOPED_TRACE(std::to_string(box.west) + "," + std::to_string(box.south) + "," + std::to_string(box.east) +
                     "," + std::to_string(box.north));
        ScratchFolder folder;
        const RegionWritten written = writeWorldRegion(box, folder.path("out"), sourceWorld);
        const std::vector<std::vector<WrittenPoint>> loops = writtenLoops(written.landscapePath);
        ASSERT_FALSE(loops.empty());
        size_t southOf84 = 0;
        for (const std::vector<WrittenPoint>& loop : loops) {
            for (size_t i = 0; i < loop.size(); ++i) {
                const WrittenPoint& a = loop[i];
                const WrittenPoint& b = loop[(i + 1) % loop.size()];
                southOf84 += a.latitude < -84.0 ? 1 : 0;
                EXPECT_LT(std::hypot(a.latitude - b.latitude, a.longitude - b.longitude), 10.0)
                    << a.latitude << "," << a.longitude << " to " << b.latitude << "," << b.longitude;
            }
        }
        // The coast where the Ross Ice Shelf meets 180 degrees is still there.
        if (box.west <= 180 && box.east >= 180) {
            EXPECT_GT(southOf84, 0u);
        }
    }
}

TEST(WorldRegion, OpenSeaGivesTheHeadersAlone) {
    ScratchFolder folder;
    // The South Pacific between Pitcairn and Easter Island: no land, no town.
    const RegionWritten written = writeWorldRegion({-122, -40, -115, -33}, folder.directory(), sourceWorld);
    EXPECT_EQ(written.rings + written.lines + written.cities, 0u);
    EXPECT_EQ(readFile(written.landscapePath), "latitude,longitude\n");
    EXPECT_EQ(readFile(written.citiesPath), "latitude,longitude,name\n");
}

TEST(WorldRegion, FailuresNameThePlaceAndWriteNothing) {
    ScratchFolder folder;
    const auto status = [&](const std::string& outDir, const std::string& world, const std::string& named) {
        try {
            writeWorldRegion({6, 36, 19, 48}, outDir, world);
        } catch (const ToolError& error) {
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
            return error.status();
        }
        return 0;
    };
    EXPECT_EQ(status(folder.path("missing/out"), sourceWorld, folder.path("missing/out")), exitFileError);
    EXPECT_EQ(status(folder.path("out"), folder.path("no-world"), "countries-10m.json.gz"), exitFileError);
    folder.write("plain", "a file where the folder should be");
    EXPECT_EQ(status(folder.path("plain"), sourceWorld, "not a folder"), exitFileError);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"plain"});
}

}  // namespace
