// tremvis-import end to end on small fixtures in every input format: the file it writes,
// byte for byte, and its summary line.
#include <gtest/gtest.h>

#include "ImportTestSupport.h"

namespace {

const char* const box = "-125,31,-113,43";

struct Conversion {
    const char* name;
    std::vector<std::string> arguments;  // the output option is added by the test
    const char* expected;
};

void PrintTo(const Conversion& conversion, std::ostream* out) { *out << conversion.name; }

class ConversionTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConversionTest, WritesTheViewerFile) {
    const Conversion& conversion = GetParam();
    ScratchFolder folder;
    std::vector<std::string> arguments = conversion.arguments;
    arguments.push_back("-o");
    arguments.push_back(folder.path("out.txt"));
    const ToolRun run = runImportTool(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile(folder.path("out.txt")), conversion.expected);
    // Only the output itself is left: the temporary file was renamed.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.txt"});
}

// USGS CSV comes newest first, with quoted places holding commas and doubled quotes; times
// keep their hundredths (cut, never rounded into the next second), an empty, negative or
// vanishing (0.004 writes as 0.00) magnitude leaves the event out, and the box drops Alaska.
const Conversion usgsCsvInBox{"UsgsCsvInTheBox", {"quakes", fixture("usgs-week.csv"), "--box", box},
                              "year,month,day,time,latitude,longitude,magnitude,depth\n"
                              "2018,02,06,235959.99,35.6512,-117.6598,3.45,7.20\n"
                              "2018,02,07,012613.84,34.4945,-118.6672,2.00,26.49\n"};

INSTANTIATE_TEST_SUITE_P(
    Formats, ConversionTest,
    ::testing::Values(
        usgsCsvInBox,
        Conversion{"UsgsCsvWithoutBox", {"quakes", fixture("usgs-week.csv")},
                   "year,month,day,time,latitude,longitude,magnitude,depth\n"
                   "2018,02,04,030405.06,61.2000,-150.1000,4.10,40.30\n"
                   "2018,02,06,235959.99,35.6512,-117.6598,3.45,7.20\n"
                   "2018,02,07,012613.84,34.4945,-118.6672,2.00,26.49\n"},
        Conversion{"UsgsCsvTimeRange",
                   {"quakes", fixture("usgs-week.csv"), "--from", "2018-02-05", "--to", "2018-02-06"},
                   "year,month,day,time,latitude,longitude,magnitude,depth\n"
                   "2018,02,06,235959.99,35.6512,-117.6598,3.45,7.20\n"},
        // USGS GeoJSON: milliseconds since 1970, depth as the third coordinate (negative above sea level).
        Conversion{"UsgsGeoJson", {"quakes", fixture("usgs-feed.geojson"), "--box", box},
                   "year,month,day,time,latitude,longitude,magnitude,depth\n"
                   "2018,02,06,065320.12,33.2000,-116.5000,1.31,-0.50\n"
                   "2018,02,07,012613.84,34.4945,-118.6672,2.00,26.49\n"},
        // EMSC GeoJSON: ISO times (an offset is turned into UTC), depth from properties or minus z.
        Conversion{"EmscGeoJson", {"quakes", fixture("emsc-feed.geojson")},
                   "year,month,day,time,latitude,longitude,magnitude,depth\n"
                   "2018,02,06,000203.45,42.1000,13.2000,3.10,8.00\n"
                   "2018,02,07,101112.30,42.3000,13.5000,4.50,10.00\n"},
        // FDSN text: comment lines skipped, an empty magnitude left out, six decimals cut to two.
        Conversion{"FdsnText", {"quakes", fixture("fdsn-events.txt")},
                   "year,month,day,time,latitude,longitude,magnitude,depth\n"
                   "2018,02,05,000001.99,37.9000,15.1000,5.00,120.50\n"
                   "2018,02,07,030405.67,38.1000,15.6000,3.40,12.30\n"},
        // A USGS event page's detail GeoJSON: one event, a Feature of its own whose properties
        // carry the products (trimmed here to one origin).
        Conversion{"UsgsDetailGeoJson", {"quakes", fixture("usgs-detail.geojson")},
                   "year,month,day,time,latitude,longitude,magnitude,depth\n"
                   "2016,01,24,103030.23,59.6363,-153.4051,7.10,129.00\n"},
        // The ISC-GEM catalogue: its notice in '#' lines, the last of which names the padded
        // columns, is a table, not FDSN text.
        Conversion{"IscGemCommentedHeader", {"quakes", fixture("isc-gem.csv")},
                   "year,month,day,time,latitude,longitude,magnitude,depth\n"
                   "1904,04,04,100234.56,41.8020,23.1080,7.04,15.00\n"
                   "2004,12,26,005852.05,3.3160,95.8540,9.31,28.60\n"},
        // QuakeML: the preferred origin and magnitude, depth from metres; the same events as
        // usgs-week.csv give the same lines.
        Conversion{"QuakeMlInTheBox", {"quakes", fixture("usgs-week.quakeml"), "--box", box}, usgsCsvInBox.expected},
        // A preferred id naming nothing falls back to the first; prefixed elements; a missing
        // depth is 0 km; an event without an origin is counted, not written; a quarry blast
        // is kept only when asked for.
        Conversion{"QuakeMlAsServicesWriteIt", {"quakes", fixture("emsc-edge.quakeml")},
                   "year,month,day,time,latitude,longitude,magnitude,depth\n"
                   "2018,02,06,230000.00,38.2000,15.7000,2.50,0.00\n"
                   "2018,02,07,030405.67,38.1000,15.6000,3.40,12.30\n"},
        Conversion{"QuakeMlAllTypes", {"quakes", fixture("emsc-edge.quakeml"), "--types", "all"},
                   "year,month,day,time,latitude,longitude,magnitude,depth\n"
                   "2018,02,05,000001.99,37.9000,15.1000,5.00,120.50\n"
                   "2018,02,06,230000.00,38.2000,15.7000,2.50,0.00\n"
                   "2018,02,07,030405.67,38.1000,15.6000,3.40,12.30\n"},
        // Of a square cut by the box only its coast inside is written, as an open line that runs
        // back over itself (no box edge); a ring inside stays whole, written first; an outside
        // part and a null geometry vanish.
        Conversion{"GeoJsonLandClipped", {"landscape", fixture("land.geojson"), "--box", "0,0,10,10"},
                   "latitude,longitude\n"
                   "1.0000,1.0000\n1.0000,2.0000\n2.0000,2.0000\n\n"
                   "10.0000,5.0000\n5.0000,5.0000\n5.0000,10.0000\n5.0000,5.0000\n\n"},
        // Quantized, delta-encoded arcs; the second object walks both arcs reversed (~1, ~0).
        Conversion{"TopoJsonArcs", {"landscape", fixture("land.topojson"), "--object", "land", "--object", "other"},
                   "latitude,longitude\n"
                   "20.0000,0.0000\n20.0000,2.0000\n22.0000,2.0000\n22.0000,0.0000\n\n"
                   "20.0000,0.0000\n22.0000,0.0000\n22.0000,2.0000\n20.0000,2.0000\n\n"},
        // Countries A (west) and B (east) share the arc along longitude 0; "land" is both.
        // By default the land is read once, and --borders adds the shared arc alone.
        Conversion{"TopoJsonLandByDefault", {"landscape", fixture("borders.topojson")},
                   "latitude,longitude\n"
                   "2.0000,0.0000\n2.0000,-2.0000\n0.0000,-2.0000\n0.0000,0.0000\n0.0000,2.0000\n2.0000,2.0000\n\n"},
        Conversion{"TopoJsonBorders", {"landscape", fixture("borders.topojson"), "--borders", "countries"},
                   "latitude,longitude\n"
                   "2.0000,0.0000\n2.0000,-2.0000\n0.0000,-2.0000\n0.0000,0.0000\n0.0000,2.0000\n2.0000,2.0000\n\n"
                   "0.0000,0.0000\n2.0000,0.0000\n\n"},
        Conversion{"TopoJsonBordersInTheBox", {"landscape", fixture("borders.topojson"), "--borders", "countries", "--box", "-1,-1,1,1"},
                   "latitude,longitude\n"
                   "0.0000,-1.0000\n0.0000,0.0000\n0.0000,1.0000\n0.0000,0.0000\n\n"
                   "0.0000,0.0000\n1.0000,0.0000\n\n"},
        // A topology without "land" that gives borders adds no land of its own (its states
        // would draw their coast again) to the land of another file.
        Conversion{"LandAndBordersFromTwoFiles",
                   {"landscape", fixture("land.geojson"), fixture("states.topojson"), "--borders", "states", "--box", "-1,-1,3,3"},
                   "latitude,longitude\n"
                   "1.0000,1.0000\n1.0000,2.0000\n2.0000,2.0000\n\n"
                   "0.0000,0.0000\n2.0000,0.0000\n\n"},
        Conversion{"TopoJsonOneObject", {"landscape", fixture("land.topojson"), "--object", "land"},
                   "latitude,longitude\n"
                   "20.0000,0.0000\n20.0000,2.0000\n22.0000,2.0000\n22.0000,0.0000\n\n"},
        // Natural Earth's coastline is lines, not polygons: a line that comes back to its start
        // (Puerto Rico) is a ring, an open one (a piece of New Guinea's coast) a line, and the
        // box cuts it as it cuts a ring's coast.
        Conversion{"CoastLines", {"landscape", fixture("ne-coastline.geojson")},
                   "latitude,longitude\n"
                   "18.5148,-66.2824\n18.4267,-65.7713\n18.2280,-65.5910\n17.9759,-65.8472\n17.9818,-66.5999\n"
                   "17.9465,-67.1842\n18.3745,-67.2424\n18.5206,-67.1007\n\n"
                   "-2.6002,141.0002\n-3.2891,142.7353\n-3.8614,144.5840\n-4.3737,145.2731\n-3.8614,144.5840\n"
                   "-3.2891,142.7353\n\n"},
        Conversion{"CoastLinesInTheBox", {"landscape", fixture("ne-coastline.geojson"), "--box", "143,-10,150,0"},
                   "latitude,longitude\n"
                   "-3.3711,143.0000\n-3.8614,144.5840\n-4.3737,145.2731\n-3.8614,144.5840\n\n"},
        // A quantized transform that meets the pole only to within its rounding
        // (-90.00000000000003) puts it at the pole, whose edge is no coast.
        Conversion{"TopoJsonPoleRounded", {"landscape", fixture("pole-rounding.topojson")},
                   "latitude,longitude\n"
                   "-90.0000,10.0000\n-80.0000,10.0000\n-80.0000,0.0000\n-90.0000,0.0000\n-80.0000,0.0000\n"
                   "-80.0000,10.0000\n\n"},
        // A comma in a name would end it in the viewer, so it becomes a semicolon; names are cut to 39.
        Conversion{"CityCsv", {"cities", fixture("cities.csv")},
                   "latitude,longitude,name\n"
                   "38.9072,-77.0369,Washington; D.C.\n"
                   "34.0522,-118.2437,Los Angeles\n"
                   "37.7749,-122.4194,San Francisco\n"
                   "53.2232,-4.2012,Llanfairpwllgwyngyllgogerychwyrndrobwll\n"
                   "34.1425,-118.2551,Glendale\n"},
        Conversion{"CityCsvLargest", {"cities", fixture("cities.csv"), "--largest", "2"},
                   "latitude,longitude,name\n"
                   "34.0522,-118.2437,Los Angeles\n"
                   "38.9072,-77.0369,Washington; D.C.\n"},
        // Glendale lies 10.1 km from Los Angeles, which is larger; San Francisco 559 km.
        Conversion{"CityCsvSpacedInBox", {"cities", fixture("cities.csv"), "--box", box, "--spacing", "11"},
                   "latitude,longitude,name\n"
                   "34.0522,-118.2437,Los Angeles\n"
                   "37.7749,-122.4194,San Francisco\n"},
        Conversion{"CityGeoJson", {"cities", fixture("cities.geojson")},
                   "latitude,longitude,name\n"
                   "36.7378,-119.7871,Fresno\n"
                   "39.5296,-119.8138,Reno\n"},
        // Records with numbers as strings; the name as written comes first, in Latin-1.
        Conversion{"CityRecords", {"cities", fixture("cities-records.json"), "--box", box},
                   "latitude,longitude,name\n"
                   "37.3012,-121.8480,San Jos\xE9\n"
                   "38.5677,-121.4685,Sacramento\n"},
        // Longitudes follow the box: a box in degrees east gets them so.
        Conversion{"BoxInDegreesEast", {"cities", fixture("cities-records.json"), "--box", "235,31,247,43"},
                   "latitude,longitude,name\n"
                   "37.3012,238.1520,San Jos\xE9\n"
                   "38.5677,238.5315,Sacramento\n"}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

TEST(ConversionSummary, CountsWhatWasLeftOut) {
    ScratchFolder folder;
    const ToolRun run = runImportTool({"quakes", fixture("usgs-week.csv"), "--box", box, "-o", folder.path("q.txt")});
    EXPECT_EQ(run.out, "tremvis-import: wrote 2 quakes to " + folder.path("q.txt") +
                           " (read 6 as usgs-csv; left out 0 of other types, 3 without a magnitude above 0, 1 outside the box, 0 outside "
                           "the time range)\n");
}

TEST(ConversionSummary, CountsEventsWithoutAnOrigin) {
    ScratchFolder folder;
    const ToolRun run = runImportTool({"quakes", fixture("emsc-edge.quakeml"), "-o", folder.path("q.txt")});
    EXPECT_EQ(run.out, "tremvis-import: wrote 2 quakes to " + folder.path("q.txt") +
                           " (read 4 as quakeml; left out 1 of other types (1 quarry blast), 0 without a magnitude above 0, "
                           "0 outside the box, 0 outside the time range, 1 without an origin)\n");
}

TEST(ConversionSummary, StandardOutputHoldsOnlyTheFile) {
    const ToolRun run = runImportTool({"quakes", fixture("usgs-week.csv"), "--box", box, "-o", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, usgsCsvInBox.expected);
    EXPECT_EQ(run.err.rfind("tremvis-import: wrote 2 quakes to standard output", 0), 0u) << run.err;
}

TEST(ConversionSummary, ReplacesAnExistingOutput) {
    ScratchFolder folder;
    const std::string output = folder.write("q.txt", "old content\n");
    ASSERT_EQ(runImportTool({"quakes", fixture("usgs-week.csv"), "--box", box, "-o", output}).status, 0);
    EXPECT_EQ(readFile(output), usgsCsvInBox.expected);
}

}  // namespace
