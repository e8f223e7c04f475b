// tremvis-import on bad input: one clean line naming the file and the
// line or JSON path and what was expected, the exit status of its kind, and no output file
// (an existing one is left as it was, and no temporary file remains).
#include <gtest/gtest.h>

#include "ImportTestSupport.h"

namespace {

const char* const usgsHeader = "time,latitude,longitude,depth,mag,place\n";
const char* const usgsRow = "2018-02-07T01:26:13.840Z,34.49,-118.66,26.49,2,\"Castaic, CA\"\n";
const char* const fdsnHeader =
    "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|MagType|Magnitude|MagAuthor|"
    "EventLocationName\n";

struct BadInput {
    const char* name;
    const char* kind;      // quakes, landscape or cities
    std::string content;   // written to the input file
    const char* message;   // expected after "tremvis-import: <input>"
    int status;
    std::vector<std::string> options = {};
};

void PrintTo(const BadInput& bad, std::ostream* out) { *out << bad.name; }

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, ReportsAndLeavesNoOutput) {
    const BadInput& bad = GetParam();
    ScratchFolder folder;
    const std::string input = folder.write("input", bad.content);
    const std::string output = folder.write("output.txt", "previous content\n");
    std::vector<std::string> arguments = {bad.kind, input, "-o", output};
    arguments.insert(arguments.end(), bad.options.begin(), bad.options.end());
    const ToolRun run = runImportTool(arguments);
    EXPECT_EQ(run.status, bad.status);
    EXPECT_EQ(run.err, "tremvis-import: " + input + bad.message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile(output), "previous content\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"input", "output.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInput{"TableMissingColumn", "quakes", "time,latitude,longitude,depth,place\n",
                 ":1: no column for the magnitude among \"time\", \"latitude\", \"longitude\", \"depth\", \"place\": "
                 "expected one named mag, magnitude, ml, mw, mb, ms, md or the like, or one chosen with --mag-column NAME",
                 1},
        BadInput{"UsgsMissingColumn", "quakes", "time,latitude,longitude,depth,place\n",
                 ":1: expected a column named \"mag\" in the header", 1, {"--format", "usgs-csv"}},
        BadInput{"UsgsBadNumber", "quakes", std::string(usgsHeader) + usgsRow +
                                                "2018-02-07T01:26:13.840Z,north,-118.66,26.49,2,\"Castaic, CA\"\n",
                 ":3: column \"latitude\": expected a number, found \"north\"", 1},
        BadInput{"UsgsBadTime", "quakes", std::string(usgsHeader) + "07/02/2018 01:26,34.49,-118.66,26.49,2,x\n",
                 ":2: column \"time\": expected an ISO 8601 time such as 2018-02-07T01:26:13.840Z, found "
                 "\"07/02/2018 01:26\"",
                 1},
        // SeisComP's own XML is no QuakeML: the line named is its root element's, not where the
        // parser had read to.
        BadInput{"SeisComPXml", "quakes", readFile(fixture("seiscomp.xml")),
                 ":2: expected a quakeml document, found the element \"seiscomp\"", 1},
        BadInput{"TableDateBesideTime", "quakes",
                 "Date,Time,Latitude,Longitude,Depth,Magnitude\n01/02/1965,12:30:00,38.1,20.4,10,5.1\n",
                 ":2: column \"Date\": expected a date such as 2018-02-07 or 2018/02/07, found \"01/02/1965\"", 1},
        BadInput{"TableTimeBesideDate", "quakes",
                 "Date,Time,Latitude,Longitude,Depth,Magnitude\n1965/02/01,noon,38.1,20.4,10,5.1\n",
                 ":2: column \"Time\": expected a time such as 2018-02-07T01:26:13.84Z or 2018/02/07 01:26:13.84, "
                 "found \"noon\"",
                 1},
        BadInput{"UsgsImpossibleDate", "quakes", std::string(usgsHeader) + "2018-02-30T01:26:13Z,34.49,-118.66,26.49,2,x\n",
                 ":2: column \"time\": expected an ISO 8601 time such as 2018-02-07T01:26:13.840Z, found "
                 "\"2018-02-30T01:26:13Z\"",
                 1},
        BadInput{"UsgsLatitudeRange", "quakes", std::string(usgsHeader) + "2018-02-07T01:26:13Z,95,-118.66,26.49,2,x\n",
                 ":2: latitude 95.000000 lies outside -90 to 90", 1},
        BadInput{"UsgsShortRow", "quakes", std::string(usgsHeader) + usgsRow + "2018-02-07T01:26:13.840Z,34.49,-118.66\n",
                 ":3: expected 6 fields as in the header, found 3", 1},
        BadInput{"UsgsOpenQuote", "quakes", std::string(usgsHeader) + usgsRow + "2018-02-07T01:26:13Z,34.49,-118.66,1,2,\"Castaic\n",
                 ":3: malformed CSV: a quoted field is not closed before the end of the file", 1},
        BadInput{"UsgsStrayQuote", "quakes", std::string(usgsHeader) + "2018-02-07T01:26:13Z,34.49,-118.66,1,2,\"Castaic\"x\n",
                 ":2: malformed CSV: a quote inside an unquoted field or after a closing quote", 1},
        BadInput{"QuakeMlMalformed", "quakes",
                 "<?xml version=\"1.0\"?>\n<q:quakeml xmlns:q=\"http://quakeml.org/xmlns/quakeml/1.2\">\n"
                 "<eventParameters>\n<event><origin>\n</event>",
                 ":5: malformed XML: Opening and ending tag mismatch: origin line 4 and event", 1},
        BadInput{"XmlNotQuakeMl", "quakes", "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"/>",
                 ":2: expected a quakeml document, found the element \"kml\"", 1},
        BadInput{"QuakeMlBadLatitude", "quakes",
                 "<q:quakeml xmlns:q=\"q\" xmlns=\"b\"><eventParameters><event>\n<origin><time><value>2018-02-07T01:02:"
                 "03Z</value></time><latitude><value>north</value></latitude><longitude><value>1</value></longitude>"
                 "</origin></event></eventParameters></q:quakeml>",
                 ":2: origin latitude: expected a number, found \"north\"", 1},
        // Entities are never expanded, so an external one reads nothing.
        BadInput{"QuakeMlExternalEntity", "quakes",
                 "<!DOCTYPE q [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><q:quakeml xmlns:q=\"q\"><eventParameters>"
                 "<event><origin><time><value>&x;</value></time></origin></event></eventParameters></q:quakeml>",
                 ":1: origin time: expected an ISO 8601 time such as 2018-02-07T01:26:13.840Z, found \"\"", 1},
        BadInput{"EmptyCsv", "quakes", "", ":1: expected a header line of column names, found an empty file", 1},
        BadInput{"GeoJsonSyntax", "quakes", "{\"type\": \"FeatureCollection\",\n \"features\": [,]}",
                 ": invalid JSON: parse error at line 2, column 15: syntax error while parsing value - unexpected ','; "
                 "expected '[', '{', or a literal",
                 1, {"--format", "geojson"}},
        BadInput{"GeoJsonNotCollection", "quakes", "{\"type\": \"Polygon\"}",
                 ": /type: expected \"FeatureCollection\" or \"Feature\", found the string \"Polygon\"", 1},
        BadInput{"GeoJsonFeatureWithoutPoint", "quakes", "{\"type\": \"Feature\"}",
                 ": /geometry/type: expected \"Point\", found nothing", 1},
        BadInput{"GeoJsonMagnitudeText", "quakes",
                 "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{\"mag\":1,"
                 "\"time\":0},\"geometry\":{\"type\":\"Point\",\"coordinates\":[1,2,3]}},{\"type\":\"Feature\","
                 "\"properties\":{\"mag\":\"big\",\"time\":0},\"geometry\":{\"type\":\"Point\",\"coordinates\":[1,2,3]}}]}",
                 ": /features/1/properties/mag: expected a number or null, found the string \"big\"", 1},
        BadInput{"GeoJsonTimeMissing", "quakes",
                 "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{\"mag\":1},"
                 "\"geometry\":{\"type\":\"Point\",\"coordinates\":[1,2,3]}}]}",
                 ": /features/0/properties/time: expected milliseconds since 1970 or an ISO 8601 time such as "
                 "2018-02-07T01:26:13.840Z, found nothing",
                 1},
        BadInput{"GeoJsonNotPoint", "quakes",
                 "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{},"
                 "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[1,2],[3,4]]}}]}",
                 ": /features/0/geometry/type: expected \"Point\", found the string \"LineString\"", 1},
        BadInput{"FdsnBadDepth", "quakes",
                 std::string(fdsnHeader) + "e1|2018-02-07T03:04:05|38.1|15.6|12|A|C|C|1|ml|3.4|A|X\n"
                                           "e2|2018-02-07T03:04:05|38.1|15.6|deep|A|C|C|1|ml|3.4|A|X\n",
                 ":3: field \"Depth/km\": expected a number, found \"deep\"", 1},
        BadInput{"FdsnShortLine", "quakes", std::string(fdsnHeader) + "e1|2018-02-07T03:04:05|38.1|15.6|12\n",
                 ":2: expected at least 11 fields separated by '|', found 5", 1},
        BadInput{"FdsnHeaderWithoutMagnitude", "quakes", "#EventID|Time|Latitude|Longitude|Depth/km\n",
                 ":1: expected a column named \"Magnitude\" in the header", 1},
        BadInput{"FdsnMagnitudeRange", "quakes",
                 std::string(fdsnHeader) + "e1|2018-02-07T03:04:05|38.1|15.6|12|A|C|C|1|ml|12|A|X\n",
                 ":2: magnitude 12.000000 lies outside -10 to 10", 1},
        // A value beyond fixed notation's reach is written short, not as its 310 digits.
        BadInput{"UsgsLongitudeOf1e308", "quakes", std::string(usgsHeader) + "2018-02-07T01:26:13Z,34.49,1e308,7,2,x\n",
                 ":2: longitude 1e+308 lies outside -360 to 360", 1},
        // libxml2's limit said in the importer's words, not as the option that would lift it.
        BadInput{"QuakeMlNestedTooDeep", "quakes",
                 "<q:quakeml xmlns:q=\"q\">\n" + [] {
                     std::string tags;
                     for (int i = 0; i < 300; ++i) tags += "<a>";
                     return tags;
                 }(),
                 ":2: malformed XML: elements nested more than 256 deep, deeper than any QuakeML document", 1},
        BadInput{"UsgsDepthRange", "quakes", std::string(usgsHeader) + "2018-02-07T01:26:13Z,34.49,-118.66,7000,2,x\n",
                 ":2: depth 7000.000000 km lies outside -1000 to 6371", 1},
        BadInput{"GeoJsonNumberOverflow", "quakes", "{\"type\":\"FeatureCollection\",\"features\":[1e999]}",
                 ": invalid JSON: number overflow parsing '1e999'", 1},
        BadInput{"GeoJsonTimeRange", "quakes",
                 "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{\"mag\":1,"
                 "\"time\":1e20},\"geometry\":{\"type\":\"Point\",\"coordinates\":[1,2,3]}}]}",
                 ": /features/0/properties/time: expected milliseconds since 1970 of a year from 0 to 9999, found 1e+20",
                 1},
        BadInput{"LandNotPolygon", "landscape",
                 "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"geometry\":"
                 "{\"type\":\"Point\",\"coordinates\":[1,2]}}]}",
                 ": /features/0/geometry/type: expected \"Polygon\", \"MultiPolygon\", \"LineString\", "
                 "\"MultiLineString\" or \"GeometryCollection\", found the string \"Point\"",
                 1},
        BadInput{"LandBadPosition", "landscape",
                 "{\"type\":\"Polygon\",\"coordinates\":[[[1,2],[3,4],[5],[1,2]]]}",
                 ": /coordinates/0/2: expected a position [longitude, latitude], found an array", 1},
        BadInput{"LandLongitudeRange", "landscape",
                 "{\"type\":\"Polygon\",\"coordinates\":[[[500,2],[3,4],[5,6],[500,2]]]}",
                 ": /coordinates/0/0: expected a longitude from -360 to 360, found 500", 1},
        BadInput{"TopoDecodedLatitudeRange", "landscape",
                 "{\"type\":\"Topology\",\"transform\":{\"scale\":[1,1],\"translate\":[0,0]},"
                 "\"objects\":{\"land\":{\"type\":\"Polygon\",\"arcs\":[[0]]}},\"arcs\":[[[0,0],[0,100],[1,0]]]}",
                 ": /arcs/0/1: expected a latitude from -90 to 90, found 100.000000", 1},
        BadInput{"TopoArcIndex", "landscape",
                 "{\"type\":\"Topology\",\"objects\":{\"land\":{\"type\":\"Polygon\",\"arcs\":[[0,5]]}},"
                 "\"arcs\":[[[0,0],[1,0],[1,1]],[[1,1],[0,1],[0,0]]]}",
                 ": /objects/land/arcs/0/1: expected an arc index below 2, found 5", 1},
        BadInput{"TopoUnknownObject", "landscape",
                 "{\"type\":\"Topology\",\"objects\":{\"land\":{\"type\":\"Polygon\",\"arcs\":[]}},\"arcs\":[]}",
                 ": /objects/countries: no such object; the topology has: land", 1, {"--object", "countries"}},
        BadInput{"TopoBadTransform", "landscape",
                 "{\"type\":\"Topology\",\"transform\":{\"scale\":[1],\"translate\":[0,0]},\"objects\":{},\"arcs\":[]}",
                 ": /transform/scale: expected [x scale, y scale], found an array", 1},
        BadInput{"CityMissingName", "cities", "lat,lon,population\n1,2,3\n",
                 ":1: expected a column named one of \"city\", \"name\", \"city_ascii\", \"asciiname\" for the name in "
                 "the header",
                 1},
        BadInput{"CityLargestWithoutPopulation", "cities", "lat,lon,name\n1,2,A\n",
                 ":1: expected a column named one of \"population\", \"pop\", \"pop_max\" for the population in the "
                 "header",
                 1, {"--largest", "5"}},
        BadInput{"CityRecordText", "cities", "[{\"city\":\"A\",\"lat\":\"north\",\"lng\":\"2\"}]",
                 ": /0/lat: expected a number, found the string \"north\"", 1},
        BadInput{"CityRecordNoLongitude", "cities", "[{\"city\":\"A\",\"lat\":1}]",
                 ": /0: expected a field named one of \"lon\", \"lng\", \"long\", \"longitude\", found none", 1}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// A conversion that keeps nothing fails: the viewer would refuse the file it wrote.
TEST(NothingKept, FailsSayingWhatWasReadAndWhy) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"quakes", fixture("usgs-week.csv"), "--box", "0,0,1,1"},
         "read 6 quakes as usgs-csv and left out 0 of other types, 3 without a magnitude above 0, 3 outside the box, 0 outside the "
         "time range"},
        {{"quakes", fixture("usgs-week.csv"), fixture("fdsn-events.txt"), "--from", "2030-01-01"},
         "read 9 quakes as usgs-csv and fdsn-text and left out 0 of other types, 4 without a magnitude above 0, 0 outside the box, 5 "
         "outside the time range"},
        {{"landscape", fixture("land.topojson"), "--box", "0,0,1,1"},
         "read 1 rings as topojson; none has 3 points inside the box"},
        {{"cities", fixture("cities.csv"), "--box", "0,0,1,1"},
         "read 5 cities as csv and left out 0 without a name, 5 outside the box, 0 closer than the spacing, 0 beyond "
         "the largest"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message);
        ScratchFolder folder;
        const std::string output = folder.write("output.txt", "previous content\n");
        std::vector<std::string> arguments = row.arguments;
        arguments.insert(arguments.end(), {"-o", output});
        const ToolRun run = runImportTool(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tremvis-import: nothing kept, no file written: " + row.message + "\n");
        EXPECT_EQ(readFile(output), "previous content\n");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"output.txt"});
    }
}

TEST(FileErrors, MissingInputAndUnwritableOutput) {
    ScratchFolder folder;
    const ToolRun missing = runImportTool({"quakes", folder.path("nothing.csv"), "-o", folder.path("out.txt")});
    EXPECT_EQ(missing.status, 3);
    EXPECT_EQ(missing.err, "tremvis-import: " + folder.path("nothing.csv") + ": cannot open: No such file or directory\n");

    const std::string output = folder.path("no-such-folder/out.txt");
    const ToolRun unwritable = runImportTool({"quakes", fixture("usgs-week.csv"), "-o", output});
    EXPECT_EQ(unwritable.status, 3);
    EXPECT_EQ(unwritable.err,
              "tremvis-import: " + output + ": cannot open the folder it would be written in: No such file or directory\n");
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
