// The plate model read and cut to boxes: titles and points as the model writes them, its
// faults named by line, and the boundaries of a box written to plates.txt with their
// titles, continuous across the date line in a box across it and cut at its edges in one
// that ends there; and the land of a box as closed polygons cut to its edges (land.txt).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "common/ToolError.h"
#include "import/formats/PlateModelFormat.h"
#include "import/geometry/PolygonClip.h"

namespace {

TEST(PlateModel, ReadsTitlesAndPointsAndNamesItsFaults) {
    const std::string model =
        "AF-AN                      Mueller et al. [1987]\n"
        " -4.37900E-01,-5.48518E+01\n"
        " +4.43182E-01,-5.44512E+01\n"
        "*** end of line segment ***\n"
        "EU\\AF                      by Peter Bird, 2002.03\n"
        " +1.79900E+02,+1.00000E+01\n"
        "*** end of line segment ***\n"
        "PA/NA\n"
        " 1.80100E+02, 5.10000E+01\n"
        " 1.81200E+02, 5.12000E+01\n";
    const std::vector<PlateBoundary> read = readPlateModel("pb.dig", model);
    ASSERT_EQ(read.size(), 2u) << "a segment of one point is no line";
    EXPECT_EQ(read[0].title, "AF-AN");
    ASSERT_EQ(read[0].line.size(), 2u);
    EXPECT_DOUBLE_EQ(read[0].line[0].longitude, -0.4379);
    EXPECT_DOUBLE_EQ(read[0].line[0].latitude, -54.8518);
    EXPECT_EQ(read[1].title, "PA/NA") << "a last segment without its end marker";
    EXPECT_DOUBLE_EQ(read[1].line[1].longitude, 181.2);
    EXPECT_TRUE(looksLikePlateModel("EU\\AF   by Peter Bird"));
    EXPECT_FALSE(looksLikePlateModel("latitude,longitude"));

    const std::pair<std::string, std::string> faults[] = {
        {"AF-AN\n 1.0,2.0\n 1.0;2.0\n", "pb.dig:3: expected a segment title"},
        {"AF-AN\n 1.0,95.0\n", "pb.dig:2: expected a latitude from -90 to 90, found 95.000000"},
        {"AF-AN\n 1.8e72,5.0\n", "pb.dig:2: expected a longitude from -360 to 360, found 1.8e+72"},
        {" 1.0,2.0\n", "pb.dig:1: a point before any segment title"},
    };
    for (const auto& [text, message] : faults) {
        SCOPED_TRACE(message);
        try {
            readPlateModel("pb.dig", text);
            ADD_FAILURE() << "read";
        } catch (const ToolError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
        }
    }
}

struct WrittenBoundary {
    std::string title;
    std::vector<std::pair<double, double>> points;  // latitude, longitude
};

std::vector<WrittenBoundary> writtenPlates(const std::string& path) {
    std::istringstream in(readFile(path));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "latitude,longitude");
    std::vector<WrittenBoundary> boundaries;
    while (std::getline(in, line)) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos) {
            boundaries.push_back({line, {}});
            continue;
        }
        EXPECT_FALSE(boundaries.empty()) << "a point before any title";
        if (!boundaries.empty())
            boundaries.back().points.push_back({std::stod(line), std::stod(line.substr(comma + 1))});
    }
    return boundaries;
}

TEST(WorldPlates, ABoxGetsItsBoundariesWithTheirTitlesWholeAcrossTheDateLine) {
    struct Row {
        const char* name;
        const char* box;
        double west, south, east, north;
        bool crossesTheDateLine;  // some line runs on past 180 degrees east
        std::vector<std::string> titles;  // among those written
    };
    const Row rows[] = {
        {"Fiji and Tonga, across the date line", "170,-25,190,-10", 170, -25, 190, -10, true, {"TO/PA", "NH/AU"}},
        {"the whole world, cut at 180", "-180,-90,180,90", -180, -90, 180, 90, false, {"NA/PA", "NZ\\SA", "AF-AN"}},
        {"California", "-125,31,-112,43", -125, 31, -112, 43, false, {"JF\\NA"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchFolder folder;
        const ToolRun run = runImportTool({"region", "--box", row.box, "--out-dir", folder.path("out")});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<WrittenBoundary> boundaries = writtenPlates(folder.path("out/plates.txt"));
        bool pastTheDateLine = false;
        size_t subductionZones = 0, points = 0;
        for (const WrittenBoundary& boundary : boundaries) {
            ASSERT_EQ(boundary.title.size(), 5u) << boundary.title;
            subductionZones += boundary.title[2] != '-' ? 1 : 0;
            ASSERT_GE(boundary.points.size(), 2u) << boundary.title;
            points += boundary.points.size();
            for (size_t i = 0; i < boundary.points.size(); ++i) {
                const auto [latitude, longitude] = boundary.points[i];
                ASSERT_TRUE(latitude >= row.south && latitude <= row.north && longitude >= row.west &&
                            longitude <= row.east)
                    << boundary.title << ": " << latitude << "," << longitude;
                pastTheDateLine = pastTheDateLine || longitude > 180.0;
                // No step of a line crosses the map: a boundary leaving one edge goes on from the other.
                if (i > 0) {
                    EXPECT_LT(std::fabs(longitude - boundary.points[i - 1].second), 5.0) << boundary.title;
                }
            }
        }
        EXPECT_EQ(pastTheDateLine, row.crossesTheDateLine);
        for (const std::string& title : row.titles) {
            bool found = false;
            for (const WrittenBoundary& boundary : boundaries) found = found || boundary.title == title;
            EXPECT_TRUE(found) << title;
        }
        const std::string counts = std::to_string(boundaries.size()) + " plate boundaries of " +
                                   std::to_string(points) + " points (" + std::to_string(subductionZones);
        EXPECT_NE(run.out.find(counts), std::string::npos) << run.out;
        // Only a box larger than the start-up view gets the command that shows it whole.
        EXPECT_EQ(run.out.find("--fit") != std::string::npos, std::string(row.box) != "-125,31,-112,43") << run.out;
    }
}

}  // namespace

namespace {

// The rings of a land file and their areas (degrees squared).
std::vector<GeoRing> writtenRings(const std::string& path) {
    std::istringstream in(readFile(path));
    std::string line;
    std::getline(in, line);
    std::vector<GeoRing> rings(1);
    while (std::getline(in, line)) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos) {
            if (!rings.back().empty()) rings.emplace_back();
            continue;
        }
        rings.back().push_back({std::stod(line), std::stod(line.substr(comma + 1))});
    }
    if (rings.back().empty()) rings.pop_back();
    return rings;
}

TEST(WorldLand, TheLandOfABoxIsClosedPolygonsCutToItsEdges) {
    struct Row {
        const char* name;
        const char* box;
        Region region;
        double lowestShare, highestShare;  // of the box's area that the polygons cover
    };
    const Row rows[] = {
        {"Kansas, all land: the box itself", "-100,37,-96,40", {-100, 37, -96, 40}, 0.9999, 1.0001},
        {"the South Pacific, no land", "-122,-40,-115,-33", {-122, -40, -115, -33}, 0.0, 0.0},
        {"California and Nevada", "-125,31,-112,43", {-125, 31, -112, 43}, 0.55, 0.75},
        {"Fiji and Tonga, across the date line", "170,-25,190,-10", {170, -25, 190, -10}, 0.001, 0.05},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchFolder folder;
        const ToolRun run = runImportTool({"region", "--box", row.box, "--out-dir", folder.path("out")});
        ASSERT_EQ(run.status, 0) << run.err;
        double area = 0.0;
        const std::vector<GeoRing> rings = writtenRings(folder.path("out/land.txt"));
        for (const GeoRing& ring : rings) {
            ASSERT_GE(ring.size(), 3u);
            for (const GeoPoint& p : ring)
                ASSERT_TRUE(p.latitude >= row.region.south && p.latitude <= row.region.north &&
                            p.longitude >= row.region.west && p.longitude <= row.region.east)
                    << p.latitude << "," << p.longitude;
            area += std::fabs(ringArea(ring)) / 2.0;
        }
        const double box = (row.region.east - row.region.west) * (row.region.north - row.region.south);
        EXPECT_GE(area / box, row.lowestShare);
        EXPECT_LE(area / box, row.highestShare);
        const std::string polygons = rings.size() == 1 ? " land polygon to " : " land polygons to ";
        EXPECT_NE(run.out.find(std::to_string(rings.size()) + polygons + folder.path("out/land.txt")),
                  std::string::npos)
            << run.out;
    }
}

TEST(WorldLand, APolygonIsCutToTheBoxAtEveryTurnItMeets) {
    // A square from 170 to 180 east, in a box from 175 to 365: its east half, and once
    // more a whole turn on.
    const GeoRing square = {{0, 170}, {0, 180}, {10, 180}, {10, 170}};
    const std::vector<GeoRing> pieces = clipPolygonToRegion(square, {175, -5, 545, 5});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_DOUBLE_EQ(std::fabs(ringArea(pieces[0])), 2 * 25.0);
    EXPECT_DOUBLE_EQ(std::fabs(ringArea(pieces[1])), 2 * 50.0);
    for (const GeoPoint& p : pieces[1]) EXPECT_GE(p.longitude, 530.0);
    EXPECT_TRUE(clipPolygonToRegion(square, {0, -5, 10, 5}).empty());
}

}  // namespace

namespace {

TEST(WorldLand, ARingAcrossTheDateLineIsOnePieceAndARingRoundThePoleStaysWhole) {
    // Chukotka's shape: from 179 east across to 179 west and back, a degree square.
    const GeoRing across = {{65, 179}, {65, -179}, {66, -179}, {66, 179}};
    double area = 0.0;
    for (const GeoRing& piece : clipPolygonToRegion(across, {-180, -90, 180, 90})) area += std::fabs(ringArea(piece)) / 2;
    EXPECT_DOUBLE_EQ(area, 2.0) << "two halves, one at each edge, and no strip across the map";
    // Antarctica's shape: round the pole, closed along 180 degrees and the pole itself.
    const GeoRing polar = {{-70, -180}, {-70, 0}, {-70, 180}, {-90, 180}, {-90, -180}};
    area = 0.0;
    for (const GeoRing& piece : clipPolygonToRegion(polar, {-180, -90, 180, 90})) area += std::fabs(ringArea(piece)) / 2;
    EXPECT_DOUBLE_EQ(area, 360.0 * 20.0);
}

}  // namespace
