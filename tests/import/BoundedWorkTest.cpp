// tremvis-import on inputs built to exhaust it: GeometryCollections nested 40,000 deep, a
// TopoJSON arc referenced 200,000 times, values of megabytes echoed in messages, and too
// little memory. Each ends with one clear, short line and its exit status, under a memory
// limit far below what the unbounded work would take.
#include <gtest/gtest.h>

#include <string>

#include "ImportTestSupport.h"

namespace {

// Far below what 40,000 levels of recursion or 200 million points need.
constexpr size_t memoryLimit = memoryCap(size_t{512} << 20);

std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

std::string nestedCollections(size_t depth, const std::string& innermost) {
    return repeated("{\"type\":\"GeometryCollection\",\"geometries\":[", depth) + innermost + repeated("]}", depth);
}

const std::string square = "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1,0],[1,1],[0,1],[0,0]]]}";

// The path of a member 64 collections deep as a message shows it: its first levels
// after start, "…" for those between, and the last four.
std::string collectionPath(const std::string& start, size_t firstLevels) {
    return start + repeated("/geometries/0", firstLevels) + "/\u2026" + repeated("/geometries/0", 4);
}

// A topology of one arc of arcPoints points that one ring joins references times.
std::string arcBomb(size_t arcPoints, size_t references) {
    std::string arc = "[0,0]";
    for (size_t i = 1; i < arcPoints; ++i) arc += ",[1,1]";
    std::string ring = "0";
    ring.reserve(references * 2);
    for (size_t i = 1; i < references; ++i) ring += ",0";
    return "{\"type\":\"Topology\",\"transform\":{\"scale\":[0.0001,0.0001],\"translate\":[0,0]},"
           "\"objects\":{\"land\":{\"type\":\"Polygon\",\"arcs\":[[" + ring + "]]}},\"arcs\":[[" + arc + "]]}";
}

struct BoundedCase {
    const char* name;
    std::string content;
    std::vector<std::string> arguments;  // after INPUT -o OUTPUT
    int status;
    std::string message;  // after "tremvis-import: <input>"
    size_t memory = memoryLimit;  // the address-space cap of the run
};

void PrintTo(const BoundedCase& bounded, std::ostream* out) { *out << bounded.name; }

class BoundedWorkTest : public ::testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedWorkTest, EndsWithAClearLineInBoundedMemory) {
    const BoundedCase& bounded = GetParam();
    ScratchFolder folder;
    const std::string input = folder.write("input", bounded.content);
    const std::string output = folder.write("out.txt", "old\n");
    std::vector<std::string> arguments = {bounded.arguments[0], input, "-o", output};
    arguments.insert(arguments.end(), bounded.arguments.begin() + 1, bounded.arguments.end());
    const ToolRun run = runImportToolUnderMemoryLimit(arguments, bounded.memory);
    EXPECT_EQ(run.status, bounded.status);
    if (bounded.status == 0) {
        EXPECT_EQ(run.err, "");
        EXPECT_NE(readFile(output), "old\n");
        return;
    }
    EXPECT_EQ(run.err, "tremvis-import: " + input + bounded.message + "\n");
    EXPECT_EQ(readFile(output), "old\n");
}

const std::string tooDeep = ": expected GeometryCollections nested at most 64 deep, found deeper nesting";

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedWorkTest,
    ::testing::Values(
        BoundedCase{"GeoJsonCollections40000Deep", nestedCollections(40000, square), {"landscape"}, 1,
                    ": " + collectionPath("", 3) + tooDeep},
        BoundedCase{"TopoJsonCollections40000Deep",
                    "{\"type\":\"Topology\",\"arcs\":[],\"objects\":{\"land\":" + nestedCollections(40000, "null") + "}}",
                    {"landscape"}, 1, ": " + collectionPath("/objects/land", 2) + tooDeep},
        BoundedCase{"GeoJsonCollections64DeepAreRead", nestedCollections(64, square), {"landscape"}, 0, ""},
        BoundedCase{"ArcReferenced200000Times", arcBomb(1000, 200000), {"landscape"}, 1,
                    ": /objects/land/arcs/0/10000: expected rings of at most 10000000 points in all, found more "
                    "(--max-points raises the limit)"},
        BoundedCase{"MaxPointsLowersTheLimit", arcBomb(10, 100), {"landscape", "--max-points", "500"}, 1,
                    ": /objects/land/arcs/0/50: expected rings of at most 500 points in all, found more "
                    "(--max-points raises the limit)"},
        BoundedCase{"AMegabyteValueIsCut",
                    "time,latitude,longitude,depth,mag\n2018-02-07T01:26:13Z," + std::string(1 << 20, '7') + "x,1,1,1\n",
                    {"quakes"}, 1,
                    ":2: column \"latitude\": expected a number, found \"" + std::string(79, '7') + "\u2026\""},
        BoundedCase{"AMegabyteJsonNumberIsCut", "{\"type\":\"Topology\",\"arcs\":" + std::string(1 << 20, '9') + "e}",
                    {"landscape"}, 1,
                    ": invalid JSON: parse error at line 1, column 1048604: syntax error while parsing value - invalid "
                    "number; expected '+', '-', or digit after exponent; last read: '" + std::string(79, '9') + "\u2026'"},
        BoundedCase{"Ten2000PointRingsPassUnderTheDefault", arcBomb(2000, 10), {"landscape"}, 0, ""},
        BoundedCase{"Ten2000PointRingsFailUnder10000", arcBomb(2000, 10), {"landscape", "--max-points", "10000"}, 1,
                    ": /objects/land/arcs/0/5: expected rings of at most 10000 points in all, found more "
                    "(--max-points raises the limit)"}),
    [](const ::testing::TestParamInfo<BoundedCase>& info) { return std::string(info.param.name); });

#if !defined(__SANITIZE_ADDRESS__)
TEST(OutOfMemoryTest, IsReportedAsSuchWithTheFileTroubleStatus) {
    ScratchFolder folder;
    // 80 MB, which cannot even be read whole under a cap of 64 MB.
    const std::string input =
        folder.write("big.csv", "time,latitude,longitude,depth,mag\n" + repeated("2018-02-07T01:26:13Z,1,1,1,1\n", 2800000));
    const ToolRun run = runImportToolUnderMemoryLimit({"quakes", input, "-o", folder.path("out.txt")}, size_t{64} << 20);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "tremvis-import: out of memory reading " + input + "\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"big.csv"});
}
#endif

}  // namespace
