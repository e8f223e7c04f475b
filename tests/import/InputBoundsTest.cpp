// tremvis-import on small files that hold huge inputs: one endless line in a gzip for
// each tabular reader, JSON padded with hundreds of megabytes of white space, and
// TopoJSON containers of hundreds of thousands of members. A line past the bound is
// refused at once with its number; white space costs nothing; containers cost time in
// proportion to their members. Memory is capped far below what the input holds.
#include <gtest/gtest.h>

#include <string>

#include "ImportTestSupport.h"

namespace {

constexpr size_t memoryLimit = memoryCap(size_t{192} << 20);

constexpr size_t hugeInput = size_t{256} << 20;
constexpr size_t lineBound = size_t{4} << 20;

struct LongLineCase {
    const char* name;
    const char* kind;
    std::string lines;  // the header and a good record; the huge line follows as line 3
};

void PrintTo(const LongLineCase& c, std::ostream* out) { *out << c.name; }

class LongLineTest : public ::testing::TestWithParam<LongLineCase> {};

TEST_P(LongLineTest, IsRefusedAtOnceWithItsNumber) {
    const LongLineCase& c = GetParam();
    ScratchFolder folder;
    const std::string input =
        folder.write("input.gz", gzipped(c.lines) + gzippedRun('7', hugeInput) + gzipped("\n"));
    const ToolRun run = runImportToolUnderMemoryLimit({c.kind, input, "-o", folder.path("out.txt")}, memoryLimit);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tremvis-import: " + input + ":3: the line is longer than 4 MiB, the longest a line of a table may be\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"input.gz"});
}

const char* const fdsnHeader =
    "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|MagType|Magnitude|MagAuthor|"
    "EventLocationName\n";

INSTANTIATE_TEST_SUITE_P(
    Readers, LongLineTest,
    ::testing::Values(
        LongLineCase{"UsgsCsv", "quakes",
                     "time,latitude,longitude,depth,mag,place\n2018-02-07T01:26:13.840Z,34.49,-118.66,26.49,2,x\n"},
        // Carriage returns send the whole file through libcsv.
        LongLineCase{"UsgsCsvThroughLibcsv", "quakes",
                     "time,latitude,longitude,depth,mag,place\r\n2018-02-07T01:26:13.840Z,34.49,-118.66,26.49,2,x\r\n"},
        LongLineCase{"SemicolonTable", "quakes", "datetime;lat;lon;depth;mag\n2018-02-07 01:26:13;34,49;-118,66;26,49;2\n"},
        LongLineCase{"CommaTable", "quakes", "datetime,lat,lon,depth,mag\n2018-02-07 01:26:13,34.49,-118.66,26.49,2\n"},
        LongLineCase{"FdsnText", "quakes",
                     std::string(fdsnHeader) + "ci1|2018-02-07T01:26:13.840|34.49|-118.66|26.49|ci|ci|ci|ci1|ml|2.0|ci|x\n"},
        LongLineCase{"CityCsv", "cities", "name,latitude,longitude,population\nCastaic,34.49,-118.66,19000\n"}),
    [](const ::testing::TestParamInfo<LongLineCase>& info) { return std::string(info.param.name); });

// The bound is the line's bytes before its line feed: 4 MiB is read, a byte more is not.
TEST(LineBoundTest, ALineOfExactlyTheBoundIsRead) {
    const std::string start = "2018-02-07T01:26:13.840Z,34.49,-118.66,26.49,2,";
    for (size_t length : {lineBound, lineBound + 1}) {
        SCOPED_TRACE(length);
        ScratchFolder folder;
        const std::string input = folder.write(
            "input.csv", "time,latitude,longitude,depth,mag,place\n" + start + std::string(length - start.size(), 'p') + "\n");
        const ToolRun run = runImportTool({"quakes", input, "-o", folder.path("out.txt")});
        if (length == lineBound) {
            EXPECT_EQ(run.status, 0) << run.err;
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find(input + ":2: the line is longer than 4 MiB"), std::string::npos) << run.err;
        }
    }
}

struct PaddedCase {
    const char* name;
    const char* kind;
    std::string start;  // the white space comes between start and end
    std::string end;
    size_t linesWritten;  // of the viewer's file, its header included
};

void PrintTo(const PaddedCase& c, std::ostream* out) { *out << c.name; }

class PaddedJsonTest : public ::testing::TestWithParam<PaddedCase> {};

// Legal JSON: the white space is skipped as it is read, and only the records are held.
TEST_P(PaddedJsonTest, ConvertsInMemoryOfWhatIsKept) {
    const PaddedCase& c = GetParam();
    ScratchFolder folder;
    const std::string input = folder.write(
        "input.json.gz", gzipped(c.start) + gzippedRun(' ', hugeInput / 2) + gzippedRun('\n', hugeInput / 2) +
                             gzipped(c.end));
    const std::string output = folder.path("out.txt");
    const ToolRun run = runImportToolUnderMemoryLimit({c.kind, input, "-o", output}, memoryLimit);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string written = readFile(output);
    EXPECT_EQ(static_cast<size_t>(std::count(written.begin(), written.end(), '\n')), c.linesWritten) << written;
}

const std::string square = "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1,0],[1,1],[0,1],[0,0]]]}";

INSTANTIATE_TEST_SUITE_P(
    Readers, PaddedJsonTest,
    ::testing::Values(
        PaddedCase{"QuakeFeatures", "quakes",
                   "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"id\":\"ci1\",\"geometry\":"
                   "{\"type\":\"Point\",\"coordinates\":[-118.66,34.49,26.49]},\"properties\":{\"mag\":2,"
                   "\"time\":1517966773840,\"type\":\"earthquake\"}}",
                   "]}", 2},
        PaddedCase{"LandPolygons", "landscape",
                   "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"geometry\":" + square + "}",
                   "]}", 6},
        PaddedCase{"CityList", "cities", "[{\"name\":\"Castaic\",\"latitude\":34.49,\"longitude\":-118.66}", "]", 2}),
    [](const ::testing::TestParamInfo<PaddedCase>& info) { return std::string(info.param.name); });

// Long runs of white space are passed over unseen by the parser, yet a syntax error after
// one is placed where it is in the file: on the run's own line, lines after it, or at the end.
TEST(PaddedJsonTest, ErrorsAfterLongWhiteSpaceNameTheFilesLineAndColumn) {
    const std::string spaces(10000, ' ');
    const struct {
        std::string content;
        const char* position;
    } cases[] = {
        {"[" + spaces + "x]", "line 1, column 10002"},
        {"{\"type\":\"FeatureCollection\",\n  " + spaces + "\n\n" + std::string(9000, '\n') + std::string(7000, ' ') +
             "\"features\":[x]}",
         "line 9004, column 7013"},
        {"[1,\n" + std::string(10000, '\n') + "  ", "line 10002, column 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        ScratchFolder folder;
        const std::string input = folder.write("input.json", c.content);
        const ToolRun run = runImportTool({"quakes", input, "-o", folder.path("out.txt"), "--format", "geojson"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(std::string("invalid JSON: parse error at ") + c.position + ": "), std::string::npos)
            << run.err;
    }
}

// A topology of one arc, a unit square, that each of members polygons uses, as named
// members of the objects map or as one GeometryCollection.
std::string topology(size_t members, bool collection) {
    std::string text = "{\"type\":\"Topology\",\"arcs\":[[[0,0],[1,0],[1,1],[0,1],[0,0]]],\"objects\":{";
    if (collection) text += "\"land\":{\"type\":\"GeometryCollection\",\"geometries\":[";
    for (size_t i = 0; i < members; ++i) {
        if (i > 0) text += ",";
        if (!collection) text += "\"m" + std::to_string(i) + "\":";
        text += "{\"type\":\"Polygon\",\"arcs\":[[0]]}";
    }
    return text + (collection ? "]}}}" : "}}");
}

// Each member costs the same however many came before: 200,000 members took minutes
// when every member's end searched the container.
TEST(TopoJsonContainersTest, ManyMembersAreReadInTimeInProportion) {
    for (bool collection : {false, true}) {
        SCOPED_TRACE(collection ? "a GeometryCollection of 400,000" : "an objects map of 200,000");
        ScratchFolder folder;
        const std::string input = folder.write("input.topojson", topology(collection ? 400000 : 200000, collection));
        const ToolRun run = runImportTool({"landscape", input, "-o", folder.path("out.txt")});
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

}  // namespace
