// The section's geometry and table against an independent great-circle projection:
// GMT's project on real catalogues (a deep subduction zone across the date line, a
// long line down California), the same quakes and each distance within 0.1 km.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scene/PrepareScene.h"
#include "scene/SceneStore.h"
#include "scene/Section.h"
#include "scene/SectionTable.h"
#include "support/ScratchFolder.h"
#include "support/ToolRun.h"

namespace {

std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    return parts;
}

std::vector<std::string> lines(const std::string& text) { return splitAt(text, '\n'); }

// What GMT's project says of one quake that lies in the band.
struct Projected {
    double along;
    double left;  // project's q: positive to the left of the line
};

// The quakes of the earthquake file's lines (header dropped) that project keeps in
// the band of line, by their record number.
std::map<int, Projected> projectWithGmt(const std::vector<std::string>& records, const SectionLine& line) {
    std::string input;
    for (size_t i = 0; i < records.size(); ++i) {
        const std::vector<std::string> f = splitAt(records[i], ',');
        input += f[5] + " " + f[4] + " " + std::to_string(i) + "\n";
    }
    char centre[64], end[64], width[64];
    std::snprintf(centre, sizeof centre, "-C%.10g/%.10g", line.longitudeA, line.latitudeA);
    std::snprintf(end, sizeof end, "-E%.10g/%.10g", line.longitudeB, line.latitudeB);
    std::snprintf(width, sizeof width, "-W-%.10g/%.10g", line.halfWidthKm, line.halfWidthKm);
    // -Q: distances in km on the sphere of PROJ_MEAN_RADIUS, WGS-84's authalic by default.
    const ToolRun run = runToEnd({"gmt", "project", centre, end, width, "-Lw", "-Q", "-Fzpq",
                                  "--PROJ_ELLIPSOID=WGS-84", "--PROJ_MEAN_RADIUS=authalic"},
                                 input);
    if (run.status != 0) {
        ADD_FAILURE() << "GMT's project is needed (Debian's package gmt; scripts/test installs it) and failed with "
                      << run.status << ": " << run.err;
        return {};
    }
    std::map<int, Projected> kept;
    for (const std::string& row : lines(run.out)) {
        std::istringstream values(row);
        int index = 0;
        Projected p{};
        if (values >> index >> p.along >> p.left) kept[index] = p;
    }
    return kept;
}

struct OracleCase {
    const char* name;
    const char* quakes;  // relative to the source tree
    const char* line;    // as --section takes it
    double firstFraction, endFraction;  // the time window, as shares of the records
    float minMagnitude;
};

std::ostream& operator<<(std::ostream& out, const OracleCase& c) { return out << c.name; }

class SectionOracleTest : public ::testing::TestWithParam<OracleCase> {};

TEST_P(SectionOracleTest, TableMatchesGreatCircleProjection) {
    const OracleCase& c = GetParam();
    const std::string quakesPath = std::string(TREMVIS_SOURCE_DIR) + "/" + c.quakes;
    const std::string fixtures = TREMVIS_FIXTURES_DIR;
    SceneStore store;
    PreparedScene prepared;
    testing::internal::CaptureStdout();
    const bool loaded = prepareScene(ScenePaths{(fixtures + "/views-landscape.txt").c_str(), quakesPath.c_str(),
                                                (fixtures + "/views-cities.txt").c_str()},
                                     store, prepared) == SceneOutcome::ready;
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded) << quakesPath;
    const SceneArrays& scene = prepared.scene;
    std::vector<std::string> records = lines(readFile(quakesPath));
    records.erase(records.begin());
    ASSERT_EQ(static_cast<int>(records.size()), scene.quakeCount) << "every line of the fixture is a record";

    SectionLine line;
    ASSERT_TRUE(parseSectionLine(c.line, line));
    const std::map<int, Projected> oracle = projectWithGmt(records, line);
    ASSERT_FALSE(oracle.empty());

    TimeWindow window;
    window.firstIndex = static_cast<int>(c.firstFraction * scene.quakeCount);
    window.endIndex = static_cast<int>(c.endFraction * scene.quakeCount);
    std::vector<int> expected;
    for (const auto& [index, projected] : oracle) {
        const float magnitude = std::strtof(splitAt(records[static_cast<size_t>(index)], ',')[6].c_str(), nullptr);
        if (index >= window.firstIndex && index < window.endIndex && magnitude >= c.minMagnitude)
            expected.push_back(index);
    }
    ASSERT_FALSE(expected.empty());

    const SectionQuakes quakes = selectSectionQuakes(scene, line, 3);
    const std::vector<std::string> table = lines(sectionTableText(scene, line, quakes, window, c.minMagnitude));
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0], "date,time,latitude,longitude,depth,magnitude,along_km,across_km");
    ASSERT_EQ(table.size(), expected.size() + 1) << "the same quakes as project keeps";
    double worst = 0.0;
    for (size_t k = 0; k < expected.size(); ++k) {
        const int index = expected[k];
        SCOPED_TRACE("record " + std::to_string(index) + ": " + records[static_cast<size_t>(index)]);
        const std::vector<std::string> file = splitAt(records[static_cast<size_t>(index)], ',');
        const std::vector<std::string> row = splitAt(table[k + 1], ',');
        ASSERT_EQ(row.size(), 8u) << table[k + 1];
        // Catalogue order, and each field as the earthquake file writes it.
        EXPECT_EQ(row[0], file[0] + "/" + file[1] + "/" + file[2]);
        EXPECT_EQ(row[1], file[3]);
        EXPECT_EQ(row[2], file[4]);
        EXPECT_EQ(row[3], file[5]);
        EXPECT_EQ(row[4], file[7]);
        EXPECT_EQ(row[5], file[6]);
        const Projected& p = oracle.at(index);
        const double along = std::strtod(row[6].c_str(), nullptr);
        const double across = std::strtod(row[7].c_str(), nullptr);
        EXPECT_NEAR(along, p.along, 0.1);
        EXPECT_NEAR(across, -p.left, 0.1) << "positive to the right going from A to B";
        worst = std::max({worst, std::fabs(along - p.along), std::fabs(across + p.left)});
    }
    RecordProperty("quakes", std::to_string(expected.size()));
    RecordProperty("worstDifferenceKm", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(
    RealCatalogues, SectionOracleTest,
    ::testing::Values(
        // Across the trench, the deep slab and the date line, west to east.
        OracleCase{"TongaAcrossTheDateLine", "tests/fixtures/section/tonga-quakes.txt", "-20.5,175,-20.5,-170", 0.0,
                   1.0, 0.0f},
        // The same line with the east end a turn on, a window and a filter.
        OracleCase{"TongaEastEndPastATurn", "tests/fixtures/section/tonga-quakes.txt", "-20.5,175,-20.5,190,30",
                   0.2, 0.9, 4.8f},
        // Along the arc, south-west to north-east, a narrow band.
        OracleCase{"TongaAlongTheArc", "tests/fixtures/section/tonga-quakes.txt", "-21.2,-179.3,-19.9,-176.0,20",
                   0.0, 1.0, 0.0f},
        // Eleven hundred km down the San Andreas system: a long line, far from the equator.
        OracleCase{"CaliforniaSouthEast", "data/quakes.txt", "40.3,-124.4,32.6,-115.4", 0.0, 1.0, 3.0f},
        // Northwards across California, the last record left out as the whole window leaves it.
        OracleCase{"CaliforniaNorthwards", "data/quakes.txt", "33,-117,41,-121,75", 0.5, 0.99999, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionLineTest, ReadsFourOrFiveNumbersAndRefusesTheRest) {
    const struct {
        const char* text;
        bool read;
        double halfWidthKm;
    } rows[] = {
        {"-20.5,175,-20.5,-170", true, 50.0},
        {"-20.5,175,-20.5,190,120.5", true, 120.5},
        {"0,0,0,1e0,0.1", true, 0.1},
        {"1,2,3", false, 0.0},
        {"1,2,3,4,5,6", false, 0.0},
        {"1,2,3,4,", false, 0.0},
        {"1,2,,3,4", false, 0.0},
        {"1,2,3,4x", false, 0.0},
        {"91,0,0,0", false, 0.0},
        {"0,361,0,0", false, 0.0},
        {"0,0,0,1,0", false, 0.0},       // no band
        {"0,0,0,1,nan", false, 0.0},
        {"10,20,10,20", false, 0.0},     // A is B
        {"10,20,-10,-160", false, 0.0},  // B is A's antipode
        {"", false, 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        SectionLine line;
        line.halfWidthKm = -1.0;
        EXPECT_EQ(parseSectionLine(row.text, line), row.read);
        const double kept = row.read ? row.halfWidthKm : -1.0;
        EXPECT_EQ(line.halfWidthKm, kept) << "a refused text leaves the line as it was";
    }
}

// A quake standing on A or on B belongs to the section, whatever rounding says.
TEST(SectionBandTest, QuakesOnTheEndsAreInTheBand) {
    for (const char* text : {"-2,-2,2,2", "-20.5,175,-20.5,-170", "40.3,-124.4,32.6,-115.4", "0,0,0,0.01"}) {
        SCOPED_TRACE(text);
        SectionLine line;
        ASSERT_TRUE(parseSectionLine(text, line));
        SceneArrays scene;
        scene.centreX = static_cast<float>(line.longitudeA);
        scene.centreY = static_cast<float>(line.latitudeA);
        QuakeRecord quakes[2]{};
        quakes[0].position = SpacePoint{0.0f, 0.0f, 5.0f};
        quakes[1].position = SpacePoint{static_cast<float>(line.longitudeB - line.longitudeA),
                                        static_cast<float>(line.latitudeB - line.latitudeA), 7.0f};
        scene.quakes = quakes;
        scene.quakeCount = 2;
        const SectionQuakes found = selectSectionQuakes(scene, line, 1);
        EXPECT_EQ(found.index, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(found.deepestKm, 7.0f);
    }
}

// The band's outline on the map: its edges at the half-width on either side all the
// way from A to B, continuous across the date line, beside the scene's centre.
TEST(SectionOutlineTest, EdgesLieAtTheHalfWidthAndNeverJumpATurn) {
    SceneArrays scene;
    scene.centreX = -176.0f;
    scene.centreY = -20.0f;
    SectionLine line;
    ASSERT_TRUE(parseSectionLine("-20.5,175,-20.5,190,80", line));
    const SectionGeometry geometry = sectionGeometry(line);
    const SectionOutline outline = sectionOutline(scene, line, 10.0);
    ASSERT_GE(outline.centreLine.size(), 2u);
    ASSERT_EQ(outline.band.size(), 2 * outline.centreLine.size());
    const size_t half = outline.centreLine.size();
    for (size_t k = 0; k < outline.band.size(); ++k) {
        const MapPlace& p = outline.band[k];
        double latitude = 0.0, longitude = 0.0;
        latitudeLongitudeOf(scene, p.x, p.y, latitude, longitude);
        const SectionPlace place = placeOnSection(geometry, latitude, longitude);
        EXPECT_NEAR(place.acrossKm, k < half ? 80.0 : -80.0, 1e-6) << k;
        EXPECT_GE(place.alongKm, -1e-6);
        EXPECT_LE(place.alongKm, geometry.lengthKm + 1e-6);
        if (k > 0) {
            EXPECT_LT(std::fabs(p.x - outline.band[k - 1].x), 1.0) << k;
        }
    }
    // The line's middle, at the date line, lies beside the scene's centre, not a turn away.
    EXPECT_NEAR(outline.centreLine[half / 2].x, 182.5 - 360.0 + 176.0, 0.2);
}

}  // namespace
