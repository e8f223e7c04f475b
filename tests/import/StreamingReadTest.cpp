// The compact forms the readers hold large inputs in while they parse: packed positions
// give back exactly the numbers parsed, and a document read as it streams gives the same
// rings, quakes and messages as one whose members come in an order that cannot stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "import/input/BadInput.h"
#include "import/input/JsonInput.h"
#include "common/ToolError.h"
#include "import/formats/FdsnTextFormat.h"
#include "import/formats/GeoJsonFormat.h"
#include "import/input/InputSource.h"
#include "import/formats/TopoJsonFormat.h"

namespace {

using nlohmann::json;

// Takes a value already converted by packPositions and unpacks it in order, so a test can compare
// whole lists of (x, y) pairs.
std::vector<std::pair<double, double>> unpacked(const json& packed) {
    std::vector<std::pair<double, double>> positions;
    PackedPositions(packed).forEach([&](double x, double y) { positions.emplace_back(x, y); });
    return positions;
}

TEST(PackedPositionsTest, GiveBackWhatWasParsed) {
    const char* const cases[] = {
        "[[0,0]]",
        "[[1,-1],[63,-64],[64,-65],[8191,-8192],[8192,-8193]]",       // one and two bytes either side
        "[[2147483647,-2147483648],[2147483648,-2147483649]]",          // past 32 bits
        "[[9007199254740991,-9007199254740991]]",                       // the largest exact in a double
        "[[-118.6671667,34.4945,26.49],[179.999999999,-89.5]]",         // decimals, a third value ignored
        "[[1,2.5],[3,4]]",                                              // integers and decimals mixed
        "[[1e300,-1e-300],[0.1,0.2]]",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        json array = json::parse(text);
        // Read before packing, because packPositions replaces the array in place with a binary
        // value. Only the first two numbers of each position are taken, so 26.49 in the fifth case
        // is expected to vanish.
        std::vector<std::pair<double, double>> expected;
        for (const json& position : array) expected.emplace_back(position[0].get<double>(), position[1].get<double>());
        ASSERT_TRUE(packPositions(array, [](double, double) { return true; }));
        ASSERT_TRUE(array.is_binary());
        EXPECT_EQ(PackedPositions(array).size(), expected.size());
        EXPECT_EQ(unpacked(array), expected);
    }
}

TEST(PackedPositionsTest, LeaveAnythingElseAsItIs) {
    const char* const cases[] = {"[]", "[[1]]", "[[1,\"2\"]]", "[[1,2],3]", "[[1,2],[null,1]]", "[1,2]", "{\"a\":1}",
                                 "[[1,2],[500,1]]"};  // the last one refused by accept
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        json value = json::parse(text);
        const json before = value;
        // In the last case accept takes x = 1 and refuses x = 500, so packing has to give up after
        // a good position and still leave value as it was, which the copy in before checks.
        EXPECT_FALSE(packPositions(value, [](double x, double) { return x < 400; }));
        EXPECT_EQ(value, before);
    }
}

// The same document with its "type" first, where it streams, and last, where it cannot.
std::pair<std::string, std::string> bothOrders(const std::string& members, const std::string& type) {
    // members is a non-empty list of JSON members without braces, and type is already quoted. With
    // "a":1 and "T" this gives {"type":"T","a":1} and {"a":1,"type":"T"}.
    return {"{\"type\":" + type + "," + members + "}", "{" + members + ",\"type\":" + type + "}"};
}

TEST(StreamingReadTest, GivesWhatAWholeDocumentGives) {
    const std::string land =
        "\"features\":[{\"type\":\"Feature\",\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1,0],"
        "[1,1],[0,1],[0,0]],[[0.2,0.2],[0.4,0.2],[0.4,0.4]]]}},{\"type\":\"Feature\",\"geometry\":{\"type\":"
        "\"MultiPolygon\",\"coordinates\":[[[[10,10],[11,10],[11,11.5]]],[[[-170.25,-80.5],[-171,-80],[-171,-81]]]]}}]";
    const auto [landFirst, landLast] = bothOrders(land, "\"FeatureCollection\"");
    // The order that cannot stream is the reference. Four rings are expected: the Polygon's outer
    // ring and hole, then one ring from each of the MultiPolygon's two polygons.
    const std::vector<GeoRing> rings = readPolygonGeoJson("land.geojson", landLast);
    ASSERT_EQ(rings.size(), 4u);
    const std::vector<GeoRing> streamed = readPolygonGeoJson("land.geojson", landFirst);
    ASSERT_EQ(streamed.size(), rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        ASSERT_EQ(streamed[r].size(), rings[r].size()) << r;
        for (size_t i = 0; i < rings[r].size(); ++i) {
            EXPECT_EQ(streamed[r][i].latitude, rings[r][i].latitude);
            EXPECT_EQ(streamed[r][i].longitude, rings[r][i].longitude);
        }
    }

    // Quantized arcs, one used forwards and backwards, and a plain topology.
    const std::string quantized =
        "\"transform\":{\"scale\":[0.001,0.002],\"translate\":[-180,-90]},\"objects\":{\"land\":{\"type\":"
        "\"GeometryCollection\",\"geometries\":[{\"type\":\"Polygon\",\"arcs\":[[0,1]]},{\"type\":\"Polygon\","
        "\"arcs\":[[-2,-1]]}]}},\"arcs\":[[[100000,50000],[300,-200],[-70000,1]],[[30300,49801],[-300,200],[69999,-1]]]";
    const std::string plain =
        "\"objects\":{\"land\":{\"type\":\"Polygon\",\"arcs\":[[0]]}},\"arcs\":[[[1.5,2.5],[3,4],[5.25,-6],[1.5,2.5]]]";
    // In the quantized topology each position after an arc's first is a difference. Arc 0 runs
    // (100000,50000), (100300,49800), (30300,49801), and arc 1 starts at that last point. The
    // first becomes longitude 100000 * 0.001 - 180 = -80 and latitude 50000 * 0.002 - 90 = 10.
    // Index -2 means arc 1 reversed and -1 arc 0 reversed, so the second polygon walks the first
    // one backwards.
    for (const std::string& members : {quantized, plain}) {
        SCOPED_TRACE(members);
        // arcsFirst below is cut out of members by searching for "arcs" followed by three
        // brackets. Geometries write their arc indexes with two, so the search finds the
        // topology's own arcs; these must stay the last member, since the cut runs to the end of
        // the string.
        const auto [first, last] = bothOrders(members, "\"Topology\"");
        // With "arcs" first the arcs are parsed before the objects, in either order of "type".
        const std::string arcsFirst = "{\"type\":\"Topology\"," + members.substr(members.find("\"arcs\":[[[")) + "," +
                                      members.substr(0, members.find(",\"arcs\":[[[")) + "}";
        const std::vector<GeoRing> expected = readTopoJson("land.topojson", last, {}).outlines.rings;
        // Without this, two empty results would agree and the loops would check nothing.
        ASSERT_FALSE(expected.empty());
        for (const std::string& document : {first, arcsFirst}) {
            const std::vector<GeoRing> got = readTopoJson("land.topojson", document, {}).outlines.rings;
            ASSERT_EQ(got.size(), expected.size());
            for (size_t r = 0; r < got.size(); ++r) {
                ASSERT_EQ(got[r].size(), expected[r].size());
                for (size_t i = 0; i < got[r].size(); ++i) {
                    // Allows four units in the last place, where the GeoJSON comparison above asks
                    // for identical doubles.
                    EXPECT_DOUBLE_EQ(got[r][i].latitude, expected[r][i].latitude);
                    EXPECT_DOUBLE_EQ(got[r][i].longitude, expected[r][i].longitude);
                }
            }
        }
    }
}

TEST(StreamingReadTest, ReportsTheSameBadValueEitherWay) {
    struct Case {
        const char* name;
        std::string members;
        const char* type;
        bool topology;
        std::string message;
    };
    // Paths count from 0: coordinates/0/1 is the second position of the first ring, [1,95]. In the
    // arc case the positions are differences, so the latitudes run 0, 1, 100; the error names
    // position 2 and the decoded 100, not the 99 that was written.
    const Case cases[] = {
        {"latitude out of range in a ring",
         "\"features\":[{\"type\":\"Feature\",\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1,95],[1,1]]]}}]",
         "\"FeatureCollection\"", false, "land: /features/0/geometry/coordinates/0/1: expected a latitude from -90 to 90, found 95"},
        {"a position that is not one",
         "\"features\":[{\"type\":\"Feature\",\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1,\"x\"],[1,1]]]}}]",
         "\"FeatureCollection\"", false,
         "land: /features/0/geometry/coordinates/0/1: expected a position [longitude, latitude], found an array"},
        {"a polygon of positions for a multipolygon",
         "\"features\":[{\"type\":\"Feature\",\"geometry\":{\"type\":\"MultiPolygon\",\"coordinates\":[[[0,0],[1,0],[1,1]]]}}]",
         "\"FeatureCollection\"", false,
         "land: /features/0/geometry/coordinates/0: expected a polygon (an array of rings), found a ring of positions"},
        {"an arc decoded out of range",
         "\"transform\":{\"scale\":[1,1],\"translate\":[0,0]},\"objects\":{\"land\":{\"type\":\"Polygon\",\"arcs\":[[0]]}},"
         "\"arcs\":[[[0,0],[1,1],[1,99],[0,1]]]",
         "\"Topology\"", true, "land: /arcs/0/2: expected a latitude from -90 to 90, found 100.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [first, last] = bothOrders(c.members, c.type);
        for (const std::string& document : {first, last}) {
            try {
                if (c.topology) readTopoJson("land", document, {});
                else readPolygonGeoJson("land", document);
                // Reached only when the reader returned without throwing. An exception of another
                // type passes the handler below by, and GoogleTest reports it as a failure.
                ADD_FAILURE() << "no error for " << document;
            } catch (const ToolError& error) {
                EXPECT_EQ(std::string(error.what()), c.message) << document;
            }
        }
    }
}

}  // namespace

// FDSN text read a block at a time, as the fetch reads its answers, against the whole text.
std::vector<ImportedQuake> fdsnTextInBlocks(std::string text) {
    // fmemopen reads from the string's own buffer, so text is taken by value and has to outlive
    // the stream; a copy also gives it the writable pointer it asks for.
    std::FILE* stream = fmemopen(text.data(), text.size(), "rb");
    EXPECT_NE(stream, nullptr);
    InputSource input(stream, "answer");
    std::vector<ImportedQuake> quakes;
    // The reader hands over each quake by non-const reference, so the callback may move its
    // strings out.
    readFdsnText("answer", input, [&](ImportedQuake& quake) { quakes.push_back(std::move(quake)); });
    return quakes;
}

// Turns a read into one string, either a line for each quake or the error, so two ways of reading
// can be compared in one step. If the read throws, the quakes handed over before the error are not
// in the result. std::to_string prints six decimals of a double, so finer differences do not show.
std::string outcome(const std::function<std::vector<ImportedQuake>()>& read) {
    try {
        std::string lines;
        for (const ImportedQuake& quake : read())
            lines += quake.id + "|" + std::to_string(quake.hundredths) + "|" + std::to_string(quake.latitude) + "|" +
                     std::to_string(quake.longitude) + "|" + std::to_string(quake.depthKm) + "|" +
                     std::to_string(quake.magnitude) + "|" + std::to_string(quake.hasMagnitude) + "|" +
                     quake.eventType + "\n";
        return lines;
    } catch (const ToolError& error) {
        return std::string("error: ") + error.what();
    }
}

TEST(StreamingReadTest, FdsnTextInBlocksGivesWhatTheWholeTextGives) {
    const std::string header = "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
                               "MagType|Magnitude|MagAuthor|EventLocationName|EventType\n";
    const std::string event = "ev1|2020-01-02T03:04:05.67|10.5|-20.25|7.5|||||mb|4.2|||earthquake\n";
    const std::string other = "ev2|2020-01-02T03:04:06|11|21|8|||||ml|3.1|||quarry blast\n";
    // A comment long enough that the event after it crosses the first block's end.
    const std::string padding = "#" + std::string(65536 - header.size() - 1 - 20, 'x') + "\n";
    // The padding is sized against a block of 65536 bytes: header, '#', the x's and the line feed
    // add up to 65517, so the next event starts 19 bytes before the block's end and is cut after
    // "ev1|2020-01-02T03:0".
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"header and events", header + event + other},
        {"no header", event + other},
        {"no final line feed", header + event + other.substr(0, other.size() - 1)},
        {"CRLF lines and blank ones", header + "\r\n" + event.substr(0, event.size() - 1) + "\r\n\n" + other},
        {"an event across the block's end", header + padding + event + other},
        {"a header after the events is a comment", event + header + other},
        {"a bad value past the block's end", header + padding + event + "ev3|2020-01-02|95|0|1|||||mb|1|||\n"},
        {"too few fields", header + event + "ev3|2020-01-02|1|2\n"},
        {"a header without a time", "#EventID|Latitude|Longitude|Depth/km|Magnitude\n" + event},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string whole = outcome([&] { return readFdsnText("answer", c.text); });
        EXPECT_EQ(outcome([&] { return fdsnTextInBlocks(c.text); }), whole);
        // Only the empty text may give an empty outcome; elsewhere it would mean that both readers
        // found nothing and merely agreed.
        if (std::string(c.name) != "empty") {
            EXPECT_NE(whole, "");
        }
    }
}
