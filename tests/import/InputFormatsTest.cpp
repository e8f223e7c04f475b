// tremvis-import on the inputs a seismologist downloads: QuakeML against the same events as
// USGS CSV, delimited tables of every header and time variant, gzip, standard input, byte
// order marks, and the refusal of what is not text.
#include <gtest/gtest.h>

#include "ImportTestSupport.h"
#include "common/QuakeLine.h"
#include "import/formats/QuakeRows.h"
#include "import/formats/TableFormat.h"

namespace {

const std::string quakeHeader = "year,month,day,time,latitude,longitude,magnitude,depth\n";

TEST(QuakeMl, GivesTheSameFileAsTheSameEventsInUsgsCsv) {
    ScratchFolder folder;
    ASSERT_EQ(runImportTool({"quakes", fixture("usgs-week.csv"), "-o", folder.path("csv.txt")}).status, 0);
    ASSERT_EQ(runImportTool({"quakes", fixture("usgs-week.quakeml"), "-o", folder.path("xml.txt")}).status, 0);
    EXPECT_EQ(readFile(folder.path("xml.txt")), readFile(folder.path("csv.txt")));
    EXPECT_EQ(readFile(folder.path("xml.txt")).substr(0, quakeHeader.size()), quakeHeader);
}

// Plain rows enough to fill several of the reader's blocks, so that lines straddle their ends.
std::string manyPlainRows() {
    std::string rows;
    for (int i = 0; i < 12000; ++i) {
        rows += "\n2018-02-07T01:" + std::to_string(10 + i % 50) + ":13." + std::to_string(100 + i % 900) + "Z," +
                std::to_string(34 + i % 7) + ".5,-118.7,26.5," + std::to_string(1 + i % 5) + ".25,ml,ci" +
                std::to_string(i % 9000) + ",2018-02-0" + std::to_string(7 + i % 2) + "T00:00:00Z,\"Castaic, CA\",earthquake";
    }
    return rows;
}

// ComCat's CSV is read line by line without libcsv when it can be; a carriage return in the
// header sends a file through libcsv, which must give the same lines or the same message.
// A plain file that turns out of the plain further on goes to libcsv from that line.
TEST(UsgsCsv, PlainAndLibcsvReadingsAgree) {
    const std::string header = "time,latitude,longitude,depth,mag,magType,id,updated,place,type";
    const std::string cases[] = {
        manyPlainRows() + "\n2018-02-07T01:26:13Z,34.5,-118.7,26.5,2,ml,ci1,,\"two\nlines\",earthquake" +
            manyPlainRows() + "\n",
        manyPlainRows() + "\n2018-02-07T01:26:13Z,34.5,-118.7,26.5,2,ml,\"c\"\"i1\",,x,earthquake" + manyPlainRows() +
            "\n2018-02-07T01:26:13Z,34.5,north,26.5,2,ml,ci1,,x,earthquake\n",
        readFile(fixture("usgs-week.csv")).substr(readFile(fixture("usgs-week.csv")).find('\n')),
        "\n2018-02-07T01:26:13.849Z, 34.5 ,\t-118.7,26.5,2,ml,\"ci1\",,\"Castaic, \"\"CA\"\"\",earthquake\n\n"
        "2018-02-06T01:26:13Z,34.6,-118.8,1,3,ml,ci2,,\"x\" ,earthquake\n",
        // A doubled quote in a column that is read, a quote out of place, a line break in quotes.
        "\n2018-02-07T01:26:13Z,34.5,-118.7,26.5,2,ml,\"c\"\"i1\",,x,earthquake\n",
        "\n2018-02-07T01:26:13Z,34.5,-118.7,26.5,2,ml,ci1,,x\"y,earthquake\n",
        "\n2018-02-07T01:26:13Z,34.5,-118.7,26.5,2,ml,ci1,,\"two\nlines\",earthquake\n",
        "\n2018-02-07T01:26:13Z,34.5,north,26.5,2,ml,ci1,,x,earthquake\n",
        "\n2018-02-07T01:26:13Z,34.5\n",
    };
    for (const std::string& rows : cases) {
        SCOPED_TRACE(rows);
        ScratchFolder folder;
        const ToolRun plain = runImportTool({"quakes", folder.write("plain.csv", header + rows), "-o", "-"});
        const ToolRun careful = runImportTool({"quakes", folder.write("careful.csv", header + "\r" + rows), "-o", "-"});
        EXPECT_EQ(plain.status, careful.status);
        EXPECT_EQ(plain.out, careful.out);
        std::string carefulErr = careful.err;
        const size_t name = carefulErr.find("careful.csv");
        if (name != std::string::npos) carefulErr.replace(name, 11, "plain.csv");
        EXPECT_EQ(plain.err, carefulErr);
    }
}

// The three tabular formats build their quakes through one row builder from their own
// column maps: the same events as USGS CSV, as FDSN text with and without its header, and as
// a '|' table read by its header alone give the same file (an empty magnitude, a repeated id
// and a second-less time included).
TEST(TabularFormats, TheSameEventsGiveTheSameFile) {
    const std::string events[][6] = {{"ci1", "2018-02-07T01:26:13.84", "34.49", "-118.66", "26.49", "2.5"},
                                     {"ci2", "2018-02-06T23:59", "-33.1", "179.9", "0", "4.25"},
                                     {"ci3", "2018-02-07T02:00:00", "1", "2", "3", ""},
                                     {"ci1", "2018-02-07T01:26:13.84", "34.49", "-118.66", "26.49", "2.5"}};
    std::string usgs = "time,latitude,longitude,depth,mag,id\n";
    std::string fdsn = "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|MagType|"
                       "Magnitude|MagAuthor|EventLocationName\n";
    std::string bare;
    std::string table = "EventID | Time | Lat | Lon | Depth/km | Mag\n";
    for (const auto& [id, time, latitude, longitude, depth, magnitude] : events) {
        usgs += time + "Z," + latitude + "," + longitude + "," + depth + "," + magnitude + "," + id + "\n";
        const std::string line = id + "|" + time + "|" + latitude + "|" + longitude + "|" + depth + "|A|C|C|1|ml|" +
                                 magnitude + "|A|Somewhere\n";
        fdsn += line;
        bare += line;
        table += id + " | " + time + " | " + latitude + " | " + longitude + " | " + depth + " | " + magnitude + "\n";
    }
    ScratchFolder folder;
    const ToolRun expected = runImportTool({"quakes", folder.write("usgs.csv", usgs), "-o", "-"});
    ASSERT_EQ(expected.status, 0) << expected.err;
    EXPECT_NE(expected.err.find("read 4 as usgs-csv; left out 1 repeated"), std::string::npos) << expected.err;
    const std::pair<const char*, std::vector<std::string>> others[] = {
        {"fdsn-text", {"quakes", folder.write("fdsn.txt", fdsn), "-o", "-"}},
        {"fdsn-text", {"quakes", folder.write("bare.txt", bare), "-o", "-"}},
        {"table", {"quakes", folder.write("table.txt", table), "--format", "table", "-o", "-"}}};
    for (const auto& [format, arguments] : others) {
        SCOPED_TRACE(arguments[1]);
        const ToolRun run = runImportTool(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected.out);
        EXPECT_NE(run.err.find(std::string("as ") + format + ";"), std::string::npos) << run.err;
    }
}

struct Table {
    const char* name;
    std::string content;
    std::vector<std::string> options;
    std::string lines;  // expected after the header
};

void PrintTo(const Table& table, std::ostream* out) { *out << table.name; }

class TableTest : public ::testing::TestWithParam<Table> {};

TEST_P(TableTest, ConvertsFromTheHeaderAlone) {
    const Table& table = GetParam();
    ScratchFolder folder;
    std::vector<std::string> arguments = {"quakes", folder.write("table.txt", table.content), "-o", "-"};
    arguments.insert(arguments.end(), table.options.begin(), table.options.end());
    const ToolRun run = runImportTool(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, quakeHeader + table.lines);
    EXPECT_NE(run.err.find(" as table;"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TableTest,
    ::testing::Values(
        // Northern California (NCEDC): DateTime with slashes and hundredths.
        Table{"NorthernCalifornia",
              "DateTime,Latitude,Longitude,Depth,Magnitude,MagType,NbStations,Gap,Distance,RMS,Source,EventID\n"
              "2000/01/01 00:10:07.9,38.8,-122.8,2.1,0.9,Md,12,93,6,0.05,NCSN,21070437\n"
              "2000/01/01 00:03:53.64,36.4478,-121.0178,6.22,1.22,Md,12,93,6,0.05,NCSN,21070436\n",
              {},
              "2000,01,01,000353.64,36.4478,-121.0178,1.22,6.22\n"
              "2000,01,01,001007.90,38.8000,-122.8000,0.90,2.10\n"},
        // Kandilli: Turkish names, ';' with decimal commas, date and time apart, "-.-" for none.
        Table{"KandilliSemicolons",
              "Tarih;Saat;Enlem(N);Boylam(E);Derinlik(km);MD;ML;Mw;Yer\n"
              "2023.02.06;01:17:32.5;37,288;37,043;8,6;-.-;7,4;7,7;PAZARCIK (KAHRAMANMARAS)\n"
              "2023.02.06;01:28:15;37,9;36,9;5,0;-.-;6,0;-.-;EKINOZU\n",
              {},
              "2023,02,06,011732.50,37.2880,37.0430,7.70,8.60\n"},
        // Separate year to second columns, tab-separated, depth in metres by its name.
        Table{"SplitTimeTabs",
              "Year\tMonth\tDay\tHour\tMinute\tSecond\tLat\tLon\tDepth_m\tMw\n"
              "1906\t4\t18\t13\t12\t21.59\t37.75\t-122.55\t8000\t7.9\n",
              {},
              "1906,04,18,131221.59,37.7500,-122.5500,7.90,8.00\n"},
        // '|' with a date and a time of day, depth (km), magnitude (mw), spaces around names.
        Table{"DateAndTimeBars",
              " Date | Time | Latitude | Longitude | Depth (km) | Magnitude (Mw) \n"
              "2016-08-24|01:36:32|42.70|13.23|8.1|6.0\n",
              {},
              "2016,08,24,013632.00,42.7000,13.2300,6.00,8.10\n"},
        // ISO with a space and an offset, becoming UTC; an origin time column; CRLF line ends; BOM.
        Table{"OriginTimeWithOffsetCrlf",
              "\xEF\xBB\xBFOrigin Time,lat,lng,depth,ml\r\n2018-02-07 03:26:13.849+02:00,34.5,-118.7,26.5,2.0\r\n",
              {},
              "2018,02,07,012613.84,34.5000,-118.7000,2.00,26.50\n"},
        // The guess cannot read this header; the options name every column and the unit.
        Table{"ColumnsNamedByOptions",
              "Zeit,Breite,Laenge,Tiefe,Staerke\n2018.02.07T01:26:13,47.1,8.2,5300,3.3\n",
              {"--time-column", "zeit", "--lat-column", "Breite", "--lon-column", "Laenge", "--depth-column", "Tiefe",
               "--mag-column", "Staerke", "--depth-unit", "m"},
              "2018,02,07,012613.00,47.1000,8.2000,3.30,5.30\n"}),
    [](const ::testing::TestParamInfo<Table>& info) { return std::string(info.param.name); });

TEST(TableTime, ReadsTheVariantsCatalogueTablesWrite) {
    const struct {
        const char* text;
        const char* expected;  // as the viewer's date and clock, or nullptr when refused
    } cases[] = {
        {"2018-02-07T01:26:13.849Z", "2018,02,07,012613.84"},
        {"2018-02-07 01:26:13", "2018,02,07,012613.00"},
        {"2018-02-07T03:26:13+02:00", "2018,02,07,012613.00"},
        {"2000/01/01 00:03:53.64", "2000,01,01,000353.64"},
        {"2000/1/2 3:04:05", "2000,01,02,030405.00"},
        {"2023.02.06 01:17:32", "2023,02,06,011732.00"},
        {"2023.02.06", "2023,02,06,000000.00"},
        {"1999-12-31T23:59:59.999", "1999,12,31,235959.99"},
        {"2018/02/30 00:00:00", nullptr},
        {"07/02/2018 01:26", nullptr},
        {"2018-02-07x", nullptr},
        {"2018/02-07", nullptr},
        {"", nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        int64_t hundredths = 0;
        const bool parsed = parseTableTime(row.text, hundredths);
        ASSERT_EQ(parsed, row.expected != nullptr);
        if (!parsed) continue;
        char line[quakeLineCapacity];
        formatQuakeLine(hundredths, 0, 0, 1, 2, 0, line);
        EXPECT_EQ(std::string(line).substr(0, 20), row.expected);
    }
}

TEST(TableSeparator, IsTheMostFrequentOutsideQuotes) {
    EXPECT_EQ(detectSeparator("a,b,c"), ',');
    EXPECT_EQ(detectSeparator("a;b;c,d"), ';');
    EXPECT_EQ(detectSeparator("\"a;b;c\",d"), ',');
    EXPECT_EQ(detectSeparator("a\tb"), '\t');
    EXPECT_EQ(detectSeparator("a|b|c"), '|');
    EXPECT_EQ(detectSeparator("abc"), '\0');
}

TEST(Inputs, GzipStandardInputAndByteOrderMarkReadAsThePlainFile) {
    const std::string csv = readFile(fixture("usgs-week.csv"));
    const std::string quakeMl = readFile(fixture("usgs-week.quakeml"));
    ScratchFolder folder;
    ASSERT_EQ(runImportTool({"quakes", fixture("usgs-week.csv"), "-o", folder.path("plain.txt")}).status, 0);
    const std::string expected = readFile(folder.path("plain.txt"));
    const struct {
        const char* name;
        std::string file;   // written to the input file; empty: the input is standard input
        std::string stdinContent;
    } cases[] = {
        {"gzip", gzipped(csv), ""},
        // cat a.gz b.gz gives one stream of two members.
        {"two gzip members", gzipped(csv.substr(0, 300)) + gzipped(csv.substr(300)), ""},
        {"gzip QuakeML", gzipped(quakeMl), ""},
        {"byte order mark", "\xEF\xBB\xBF" + csv, ""},
        {"standard input", "", csv},
        {"gzip QuakeML on standard input", "", gzipped(quakeMl)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string input = row.file.empty() ? "-" : folder.write("input", row.file);
        const ToolRun run = runImportTool({"quakes", input, "-o", "-"}, row.stdinContent);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected);
    }
}

TEST(Inputs, RefusesWhatIsNotTextSayingWhatItLooksLike) {
    const std::string quakesRead = "quakes reads text (UTF-8 or ASCII, gzip-compressed or not): QuakeML, USGS CSV, "
                                   "GeoJSON, FDSN text or a delimited table";
    std::string noise;
    for (uint32_t state = 1; noise.size() < 5000;) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("{\"type\": \"FeatureCollection\"}")) utf16 += std::string(1, c) + '\0';
    const struct {
        const char* name;
        const char* kind;
        std::string content;
        std::string message;  // after "tremvis-import: INPUT"
        int status;
    } cases[] = {
        {"UTF-16 with a byte order mark", "quakes", utf16, ": looks like UTF-16 text; " + quakesRead, 1},
        {"UTF-16 without one", "quakes", utf16.substr(2), ": looks like UTF-16 text; " + quakesRead, 1},
        {"zip", "quakes", std::string("PK\x03\x04\x14\0\0\0", 8) + "query.csv", ": looks like a zip archive; " + quakesRead, 1},
        {"binary", "quakes", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), ": looks like binary data; " + quakesRead, 1},
        {"XML as a landscape", "landscape", "<?xml version=\"1.0\"?>\n<kml/>",
         ": looks like XML; landscape reads GeoJSON or TopoJSON text (gzip-compressed or not)", 1},
        // A page saved in place of a download: an error page, a login, XHTML after its declaration.
        {"a web page as a catalogue", "quakes",
         "\n<!DOCTYPE html>\n<html lang=\"en\"><head><title>413 Request Entity Too Large</title></head></html>\n",
         ": looks like a web page (HTML); " + quakesRead, 1},
        {"XHTML as a catalogue", "quakes",
         "<?xml version=\"1.0\"?>\n<!-- saved -->\n<HTML xmlns=\"http://www.w3.org/1999/xhtml\"><body/></HTML>",
         ": looks like a web page (HTML); " + quakesRead, 1},
        {"a web page as a city list", "cities", "<html>\n<body>Sign in</body></html>",
         ": looks like a web page (HTML); cities reads CSV or JSON text (gzip-compressed or not)", 1},
        {"gzip cut short", "quakes", gzipped(noise).substr(0, 200),
         ": the gzip data ends early (a truncated download?)", 1},
        {"gzip broken", "quakes", std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03garbage-garbage", 25),
         ": broken gzip data (invalid block type)", 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ScratchFolder folder;
        const std::string input = folder.write("input", row.content);
        const ToolRun run = runImportTool({row.kind, input, "-o", folder.path("out.txt")});
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, "tremvis-import: " + input + row.message + "\n");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"input"});
    }
}

}  // namespace

namespace {

// Each name the table reader takes for the event type is read from a header, and the
// README's table of column names lists it: a name the reader takes but the README leaves
// out is one nobody can know of.
TEST(TableTypeColumn, EveryNameIsReadAndListedInTheReadme) {
    const std::string readme = readFile(std::string(TREMVIS_SOURCE_DIR) + "/README.md");
    const size_t row = readme.find("\n| type |");
    ASSERT_NE(row, std::string::npos) << "README.md has no row for the type column";
    const std::string typeRow = readme.substr(row, readme.find('\n', row + 1) - row);
    for (const std::string name : {"event type", "eventtype", "event_type", "type"}) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        const std::string table = "time,lat,lon,depth,mag," + name +
                                  "\n2018-01-01T00:00:00,35,-118,3,2.5,quarry blast\n"
                                  "2018-01-01T00:00:01,35,-118,3,2.6,earthquake\n";
        const ToolRun run = runImportTool({"quakes", folder.write("typed.csv", table), "-o", "-"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, quakeHeader + "2018,01,01,000001.00,35.0000,-118.0000,2.60,3.00\n");
        EXPECT_NE(typeRow.find("`" + name + "`"), std::string::npos) << typeRow;
    }
}

}  // namespace
