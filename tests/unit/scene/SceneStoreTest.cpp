// The loader: the three file formats, its console lines, growth, extents and centring.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "format/LineReader.h"
#include "scene/SceneStore.h"
#include "support/ScratchFolder.h"

namespace {

// Checks the store from text file to records: each test writes small files into a scratch folder,
// loads them and compares counts, copied records and printed console text. The fixture's load
// captures standard output, and consoleAfterOpening cuts away the opening block; tests that need
// other paths or several stores capture the output themselves. The arrays from the copy methods
// belong to the test, which deletes them. The last part, compiled only without
// __SANITIZE_ADDRESS__, uses forked processes to cap memory and to feed FIFOs, because neither can
// be done from the single test process.
const char* const quakeHeader = "year,month,day,time,lat,lon,mag,depth\n";

// GoogleTest builds a new fixture object for each test, so store starts out unloaded and nothing
// is carried from one test to the next.
class SceneStoreTest : public ::testing::Test {
protected:
    // Loads the three contents; the console output lands in console.
    bool load(const std::string& landscape, const std::string& quakes, const std::string& cities) {
        // The paths are kept in named strings because the store takes plain character pointers,
        // which must stay valid for the whole call.
        std::string landscapePath = files.write("landscape.txt", landscape);
        std::string quakePath = files.write("quakes.txt", quakes);
        std::string cityPath = files.write("cities.txt", cities);
        // GoogleTest allows one capture of standard output at a time. It is ended before
        // returning, whatever the load answered, so that a test can start another one afterwards.
        testing::internal::CaptureStdout();
        bool loaded = store.load(landscapePath.c_str(), quakePath.c_str(), cityPath.c_str());
        console = testing::internal::GetCapturedStdout();
        return loaded;
    }

    // The lines printed after the "Trying to open" block.
    std::string consoleAfterOpening() const {
        // The opening block ends in a blank line, so the first two line feeds in a row mark its
        // end and both are skipped. A load with nothing more to say gives an empty string; text
        // without a blank line comes back whole.
        size_t blockEnd = console.find("\n\n");
        return blockEnd == std::string::npos ? console : console.substr(blockEnd + 2);
    }

    ScratchFolder files;
    SceneStore store;
    std::string console;
};

TEST_F(SceneStoreTest, LoadsTheThreeFormatsAndCentresTheScene) {
    // File rows give latitude before longitude, while a point holds longitude in x and latitude in
    // y: the row 10,20 becomes x 20, y 10 before centring. The blank line and the end of the file
    // each close a ring.
    ASSERT_TRUE(load("lat,lon\n10,20\n12,24\n\n14,22\n",
                     std::string(quakeHeader) + "2003,6,5,123456.78,11,21,3,100\n2003,6,9,010203.04,13,23,8,300\n",
                     "lat,lon,name\n11,22,Springfield\n"));
    EXPECT_EQ(consoleAfterOpening(), "");

    // An assertion and not an expectation, since the indexing below would run past the array if
    // fewer points had been kept.
    ASSERT_EQ(store.coastPointCount(), 3);
    MapPoint* coast = store.copyCoastPoints();
    // Centre: x from 20..24 -> 22, y from 10..14 -> 12.
    EXPECT_FLOAT_EQ(coast[0].x, -2.0f);
    // Latitude 10 less the centre 12 gives -2, and longitude 20 less 22 gives the same value for
    // x.
    EXPECT_FLOAT_EQ(coast[0].y, -2.0f);
    EXPECT_EQ(coast[0].endsRing, 0);
    // The ring mark sits on the last point before the break: the blank line follows 12,24, so the
    // second point carries it. The third point is alone in its ring, closed by the end of the
    // file.
    EXPECT_EQ(coast[1].endsRing, 1);
    EXPECT_FLOAT_EQ(coast[2].x, 0.0f);
    EXPECT_FLOAT_EQ(coast[2].y, 2.0f);
    EXPECT_EQ(coast[2].endsRing, 1);
    delete[] coast;

    ASSERT_EQ(store.quakeCount(), 2);
    QuakeRecord* quakes = store.copyQuakes();
    EXPECT_EQ(quakes[0].date.year, 2003);
    EXPECT_EQ(quakes[0].date.month, 6);
    EXPECT_EQ(quakes[0].date.day, 5);
    // The time field is read by digit position, two digits to a part: 123456.78 is hour 12, minute
    // 34, second 56 and 78 hundredths.
    EXPECT_EQ(quakes[0].time.hour, 12);
    EXPECT_EQ(quakes[0].time.minute, 34);
    EXPECT_EQ(quakes[0].time.second, 56);
    EXPECT_EQ(quakes[0].time.hundredths, 78);
    // Quakes are shifted by the same centre as the coast: longitude 21 less 22 and latitude 11
    // less 12.
    EXPECT_FLOAT_EQ(quakes[0].position.x, -1.0f);
    EXPECT_FLOAT_EQ(quakes[0].position.y, -1.0f);
    // Depth stays as it was read; centring moves x and y alone.
    EXPECT_FLOAT_EQ(quakes[0].position.depth, 100.0f);
    // Shade is (8 - magnitude) / 5, so magnitude 3 gives 1 and magnitude 8 gives 0.
    EXPECT_FLOAT_EQ(quakes[0].shade, 1.0f);
    EXPECT_FLOAT_EQ(quakes[1].shade, 0.0f);
    delete[] quakes;
    // Depths 100..300: the centre lies at 200, so the span is 400.
    EXPECT_FLOAT_EQ(store.depthSpan(), 400.0f);

    ASSERT_EQ(store.cityCount(), 1);
    CityRecord* cities = store.copyCities();
    EXPECT_FLOAT_EQ(cities[0].position.x, 0.0f);
    EXPECT_FLOAT_EQ(cities[0].position.y, -1.0f);
    EXPECT_STREQ(cities[0].name, "Springfield");
    delete[] cities;
}

// Two of the three files fail here, and both must be named in one run: a load that stopped at the
// first failure would not print the second message.
TEST_F(SceneStoreTest, ReportsEveryFileThatCannotBeOpened) {
    std::string landscape = files.write("landscape.txt", "lat,lon\n1,2\n");
    std::string missing = files.directory() + "/nothing-here.txt";
    testing::internal::CaptureStdout();
    // The earthquake path names the folder itself. On Linux a folder can be opened for reading but
    // its reads fail, so this checks a different failure from the cities path, where no file
    // exists, and expects the same wording.
    EXPECT_FALSE(store.load(landscape.c_str(), files.directory().c_str(), missing.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Trying to open landscape file: " + landscape + "\n" +
                  "Trying to open earthquake file: " + files.directory() + "\n" +
                  "Trying to open cities file: " + missing + "\n\n" +
                  "Could not open the earthquake data file named \"" + files.directory() + "\"\n\n" +
                  "Could not open the cities file named \"" + missing + "\"\n\n");
}

// A file that opens but refuses its first read (here the process's own memory,
// whose first page is never mapped; readable even by root) is reported like one
// that does not open, never read as an empty file.
TEST_F(SceneStoreTest, AFileWhoseReadFailsCountsAsNotOpened) {
    // The other two files are well formed, so a refused load can only come from the landscape
    // file.
    std::string quakes = files.write("quakes.txt", std::string(quakeHeader) + "2000,1,1,120000.00,1,2,3,4\n");
    std::string cities = files.write("cities.txt", "lat,lon,name\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(store.load("/proc/self/mem", quakes.c_str(), cities.c_str()));
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Could not open the landscape file named \"/proc/self/mem\"\n\n"), std::string::npos)
        << console;
}

TEST_F(SceneStoreTest, LandscapeLinesWithoutCommaCloseRings) {
    // ringEnds lists the expected endsRing value of each point in order, so its length is also the
    // expected number of points. The body goes below a header line that the loop adds.
    struct Case {
        const char* name;
        std::string body;
        std::vector<int> ringEnds;
    };
    // A line without a comma marks the last point read so far. In the third row the first blank
    // line marks 2,2, the second finds it marked already, and the end of the file marks 3,3, which
    // gives 0, 1, 1. A leading blank line has no point to mark. In the sixth row runs of commas
    // count as one separator, so ",1,,1" is the point 1,1. With CRLF the blank line still holds a
    // carriage return but no comma, and closes the ring as well.
    const Case cases[] = {
        {"header only", "", {}},
        {"leading comma-free line", "\n1,1\n2,2\n", {0, 1}},
        {"two comma-free lines mark once", "1,1\n2,2\n\n\n3,3\n", {0, 1, 1}},
        {"last ring closed at the end", "1,1\n2,2\n", {0, 1}},
        {"text without comma", "1,1\nring end\n2,2\n", {1, 1}},
        {"empty fields are not counted", ",1,,1\n2,,2,\n", {0, 1}},
        {"CRLF line ends", "1,1\r\n\r\n2,2\r\n", {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, so that the points and marks of one row cannot colour the
        // next.
        SceneStore fresh;
        std::string path = files.write("ring.txt", "lat,lon\n" + c.body);
        std::string quakes = files.write("q.txt", std::string(quakeHeader) + "2000,1,1,0,1,1,3,1\n");
        std::string cities = files.write("c.txt", "h\n");
        testing::internal::CaptureStdout();
        ASSERT_TRUE(fresh.load(path.c_str(), quakes.c_str(), cities.c_str()));
        testing::internal::GetCapturedStdout();
        // Checked before the loop, which takes its bound from ringEnds and not from the store.
        ASSERT_EQ(fresh.coastPointCount(), static_cast<int>(c.ringEnds.size()));
        MapPoint* points = fresh.copyCoastPoints();
        for (size_t i = 0; i < c.ringEnds.size(); ++i) EXPECT_EQ(points[i].endsRing, c.ringEnds[i]) << i;
        delete[] points;
    }
}

TEST_F(SceneStoreTest, LinesUpToTheBoundStayOneRecordLongerOnesAreSkippedAndHeadersWhole) {
    // A header longer than the bound is still the header, however long.
    std::string longHeader(LineReader::longestLine * 3, 'h');
    // These blanks form a third field that the landscape reader ignores; they only make the line
    // long while it stays within the bound.
    std::string padding(140, ' ');
    std::string cityLine = "5,6,A name followed by a long tail,";
    // Exactly longestLine characters, the last length that is still a record; one more z below
    // makes the line too long. The run of z is a fourth field, so it does not reach the name.
    std::string keptCity = cityLine + std::string(LineReader::longestLine - cityLine.size(), 'z');
    ASSERT_TRUE(load(longHeader + ",x\n1,2," + padding + "\n" + std::string(LineReader::longestLine + 1, ',') + "\n3,4\n",
                     "h\n2000,1,1,000000.00,1,2,3,4," + std::string(5000, '9') + "\n" +
                         "2000,1,1,000000.00,1,2,3,4," + std::string(200000, '9') + "\n",
                     longHeader + "\n" + keptCity + "\n" + keptCity + "z\n"));
    EXPECT_EQ(store.coastPointCount(), 2);
    EXPECT_EQ(store.quakeCount(), 1);
    EXPECT_EQ(store.cityCount(), 1);
    CityRecord* cities = store.copyCities();
    EXPECT_STREQ(cities[0].name, "A name followed by a long tail");
    delete[] cities;
    EXPECT_EQ(consoleAfterOpening(),
              "Skipped 1 line of the landscape file (first: line 3)\n"
              "Skipped 1 line of the earthquake file (first: line 3)\n"
              "Skipped 1 line of the cities file (first: line 3)\n");
}

TEST_F(SceneStoreTest, QuakeFieldsFollowStrtokAndAtof) {
    ASSERT_TRUE(load("h\n0,0\n",
                     std::string(quakeHeader) +
                         // The second field is empty, so the day is read as the month and the rest moves on.
                         "2003,,6,5,123456.78,11,21,3,100\n"
                         " 2004 , 7x,08,1,  2.5e1,-1.5,4.5abc,7\n"
                         "2005,1,1,12,1,1,3,1\n",
                     "h\n"));
    ASSERT_EQ(store.quakeCount(), 3);
    QuakeRecord* quakes = store.copyQuakes();
    // Two commas in a row act as one separator, so the line still yields eight fields and is a
    // complete record.
    EXPECT_EQ(quakes[0].date.month, 6);
    EXPECT_EQ(quakes[0].date.day, 5);
    EXPECT_EQ(quakes[0].time.hour, 12);
    EXPECT_FLOAT_EQ(quakes[0].magnitude, 3.0f);
    // Numbers are read as atof reads them: leading blanks are passed over and reading stops at the
    // first character that does not fit. So " 7x" is 7 and "4.5abc" is 4.5, and 08 is plain
    // decimal 8, not a faulty octal number.
    EXPECT_EQ(quakes[1].date.year, 2004);
    EXPECT_EQ(quakes[1].date.month, 7);
    EXPECT_EQ(quakes[1].date.day, 8);
    // The time field is the single digit 1. It is taken as hour 1 and not as the tens digit of 10.
    EXPECT_EQ(quakes[1].time.hour, 1);
    EXPECT_EQ(quakes[1].time.minute, 0);
    EXPECT_FLOAT_EQ(quakes[1].magnitude, 4.5f);
    // A short time field: the missing positions read as absent digits.
    EXPECT_EQ(quakes[2].time.hour, 12);
    EXPECT_EQ(quakes[2].time.minute, 0);
    EXPECT_EQ(quakes[2].time.second, 0);
    EXPECT_EQ(quakes[2].time.hundredths, 0);
    delete[] quakes;
}

TEST_F(SceneStoreTest, QuakesWithoutPositiveMagnitudeAreDroppedWithoutMovingTheExtents) {
    // The kept quakes lie at longitudes 10 and 30, latitudes 10 and 20 and depths 10 and 30, so
    // the centre is 20, 15 and depth 20. Had the dropped ones at plus and minus 500 counted, the
    // centre would lie elsewhere.
    ASSERT_TRUE(load("h\n",
                     std::string(quakeHeader) + "2000,1,1,0,10,10,2,10\n2000,1,2,0,500,500,0,900\n"
                                                "2000,1,3,0,-500,-500,-1,-900\n2000,1,4,0,20,30,9.5,30\n",
                     "h\n"));
    ASSERT_EQ(store.quakeCount(), 2);
    QuakeRecord* quakes = store.copyQuakes();
    EXPECT_FLOAT_EQ(quakes[0].position.x, -10.0f);
    EXPECT_FLOAT_EQ(quakes[0].position.y, -5.0f);
    // Shade is not clamped to the range 0 to 1: magnitude 2 gives 6 / 5 = 1.2, and 9.5 gives -0.3.
    EXPECT_FLOAT_EQ(quakes[0].shade, 1.2f);
    EXPECT_FLOAT_EQ(quakes[1].shade, static_cast<float>((8.0 - 9.5f) / 5.0));
    delete[] quakes;
    EXPECT_FLOAT_EQ(store.depthSpan(), 40.0f);
    // A quake dropped for its magnitude is not an unusable line, so no skipped count is printed
    // for it.
    EXPECT_EQ(consoleAfterOpening(), "");
}

TEST_F(SceneStoreTest, ExtentsAreTheTrueMinimumAndMaximum) {
    // The expected centre is given in longitude and latitude. depthSpan is twice the centre's
    // depth, so it can be negative.
    struct Case {
        const char* name;
        std::string coast;
        std::string quakes;
        float centreX, centreY, depthSpan;
    };
    // The rows are chosen so that an extent starting at zero would show: longitudes -120 to -118
    // have their centre at -119, but a maximum left at 0 would give -60. In the fourth row the
    // coast at 0,0 and a quake at latitude -10, longitude 20 give 10, -5. The coast adds no depth
    // there, so the single depth -4 gives a span of -8.
    const Case cases[] = {
        {"all longitudes negative", "h\n34,-120\n36,-118\n", "", -119.0f, 35.0f, 0.0f},
        {"southern hemisphere", "h\n-40,170\n-30,176\n", "", 173.0f, -35.0f, 0.0f},
        {"first value positive and smallest", "h\n1,1\n5,9\n3,5\n", "", 5.0f, 3.0f, 0.0f},
        {"quakes widen the coast's range", "h\n0,0\n", "2000,1,1,0,-10,20,3,-4\n", 10.0f, -5.0f, -8.0f},
        {"no coast: quakes alone", "h\n", "2000,1,1,0,2,4,3,10\n2000,1,1,0,4,8,3,30\n", 6.0f, 3.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneStore fresh;
        std::string coast = files.write("coast.txt", c.coast);
        // Each catalogue starts with a quake of magnitude 0 at the origin. It is dropped, so it
        // must not pull the extents to zero.
        std::string quakes = files.write("q.txt", std::string(quakeHeader) + "2000,1,1,0,0,0,0,0\n" + c.quakes);
        // A city at the origin makes the centre readable: after centring its position is minus the
        // centre. Cities do not widen the extents, otherwise this one would move the centre in
        // most rows.
        std::string cities = files.write("c.txt", "h\n0,0,Origin\n");
        testing::internal::CaptureStdout();
        ASSERT_TRUE(fresh.load(coast.c_str(), quakes.c_str(), cities.c_str()));
        testing::internal::GetCapturedStdout();
        CityRecord* city = fresh.copyCities();
        EXPECT_FLOAT_EQ(-city[0].position.x, c.centreX);
        EXPECT_FLOAT_EQ(-city[0].position.y, c.centreY);
        delete[] city;
        EXPECT_FLOAT_EQ(fresh.depthSpan(), c.depthSpan);
    }
}

TEST_F(SceneStoreTest, UnusableLinesAreSkippedAndCountedOncePerFile) {
    ASSERT_TRUE(load("h\n1,2\n5,\n,,,\nnan,1\n3,4\n",
                     std::string(quakeHeader) + "2000,1,1,0,1,2,3,4\n"
                                                "2000,13,1,0,1,2,3,4\n"  // month 13
                                                "2000,-5,1,0,1,2,3,4\n"
                                                "2000,1,1,0,1,2,3\n"  // seven fields
                                                "2000,1,1,0,1,2,1e39,4\n"
                                                "2000,1,1,0,inf,2,3,4\n"
                                                "2000,1,1,0,1,2,3,nan\n"
                                                "no comma here\n"
                                                "2000,1,2,0,1,2,3,4\n",
                     "h\n\n1,2,Kept\nlonely\n3,4\n5,infinity,Bad\n"));
    EXPECT_EQ(store.coastPointCount(), 2);
    EXPECT_EQ(store.quakeCount(), 2);
    EXPECT_EQ(store.cityCount(), 2);
    EXPECT_EQ(consoleAfterOpening(),
              "Skipped 3 lines of the landscape file (first: line 3)\n"
              "Skipped 6 lines of the earthquake file (first: line 3)\n"
              "Skipped 2 lines of the cities file (first: line 4)\n");
    CityRecord* cities = store.copyCities();
    EXPECT_STREQ(cities[1].name, "");  // two fields: a city without a name
    delete[] cities;
}

TEST_F(SceneStoreTest, CityNamesAreCutTo39CharactersAndKeepLeadingSpaces) {
    std::string fifty(50, 'n');
    // The second city has blanks on both sides of its name and a fourth field. The blanks are part
    // of the name, and the name ends at the next comma.
    ASSERT_TRUE(load("h\n", std::string(quakeHeader) + "2000,1,1,0,1,2,3,4\n",
                     "h\n1,2," + fifty + "\n1,2,   Spaced Out  ,ignored\n"));
    CityRecord* cities = store.copyCities();
    EXPECT_EQ(std::string(cities[0].name), std::string(39, 'n'));
    EXPECT_STREQ(cities[1].name, "   Spaced Out  ");
    delete[] cities;
}

TEST_F(SceneStoreTest, ArraysGrowPastTheirFirstTenSlotsAndEndExact) {
    // The counts lie on both sides of 10 and 20, where an array that starts with ten slots would
    // have to grow, together with an empty file and one far larger.
    for (int records : {0, 1, 9, 10, 11, 20, 21, 1000}) {
        SCOPED_TRACE(records);
        SceneStore fresh;
        std::string coast = "h\n", quakes = quakeHeader, cities = "h\n";
        // Record i carries i as its latitude, longitude and depth, so a record lost or put in the
        // wrong slot while growing shows in the last one.
        for (int i = 0; i < records; ++i) {
            std::string n = std::to_string(i);
            coast += n + "," + n + "\n";
            quakes += "2000,1,1,0," + n + "," + n + ",3," + n + "\n";
            cities += n + "," + n + ",City " + n + "\n";
        }
        // Magnitude 0 is dropped, so this line leaves the store with no quakes although the file
        // has a data line.
        if (records == 0) quakes += "2000,1,1,0,0,0,0,0\n";
        std::string coastPath = files.write("coast.txt", coast);
        std::string quakePath = files.write("quakes.txt", quakes);
        std::string cityPath = files.write("cities.txt", cities);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(fresh.load(coastPath.c_str(), quakePath.c_str(), cityPath.c_str()));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(fresh.coastPointCount(), records);
        EXPECT_EQ(fresh.quakeCount(), records);
        EXPECT_EQ(fresh.cityCount(), records);
        QuakeRecord* copy = fresh.copyQuakes();
        CityRecord* cityCopy = fresh.copyCities();
        if (records == 0) {
            // With no records the copy is a null pointer, which delete[] accepts.
            EXPECT_EQ(copy, nullptr);
        } else {
            // The values run from 0 to records - 1, so the centre is half the last one: for 10
            // records it is 4.5 and the last quake sits at 9 - 4.5 = 4.5.
            float centre = (records - 1) / 2.0f;
            EXPECT_FLOAT_EQ(copy[records - 1].position.x, (records - 1) - centre);
            EXPECT_FLOAT_EQ(copy[records - 1].position.depth, static_cast<float>(records - 1));
            EXPECT_EQ(std::string(cityCopy[records - 1].name), "City " + std::to_string(records - 1));
        }
        delete[] copy;
        delete[] cityCopy;
    }
}

TEST_F(SceneStoreTest, ANulEndsTheLineForTheReaders) {
    // The length 13 is given because a string built from the bare literal would end at the NUL.
    // The reader sees 1,2 on that line, ignores the rest up to the line feed, and then reads 3,4
    // as usual.
    std::string coast("h\n1,2\0,9\n3,4\n", 13);
    ASSERT_TRUE(load(coast, std::string(quakeHeader) + "2000,1,1,0,1,2,3,4\n", "h\n"));
    ASSERT_EQ(store.coastPointCount(), 2);
}

TEST_F(SceneStoreTest, RecenterShiftsEveryPositionAndSetsTheDepthSpan) {
    // Every position is 0,0, so the load's own centring moves nothing and the values below come
    // from recenter alone.
    ASSERT_TRUE(load("h\n0,0\n", std::string(quakeHeader) + "2000,1,1,0,0,0,3,0\n", "h\n0,0,A\n"));
    // The given point is subtracted: x becomes 0 - 1.5 and y becomes 0 + 2. The depth 7 leaves the
    // quakes' depths alone and only sets the span, to twice its value.
    store.recenter(SpacePoint{1.5f, -2.0f, 7.0f});
    MapPoint* coast = store.copyCoastPoints();
    QuakeRecord* quakes = store.copyQuakes();
    CityRecord* cities = store.copyCities();
    EXPECT_FLOAT_EQ(coast[0].x, -1.5f);
    EXPECT_FLOAT_EQ(quakes[0].position.y, 2.0f);
    EXPECT_FLOAT_EQ(quakes[0].position.depth, 0.0f);
    EXPECT_FLOAT_EQ(cities[0].position.x, -1.5f);
    EXPECT_FLOAT_EQ(store.depthSpan(), 14.0f);
    delete[] coast;
    delete[] quakes;
    delete[] cities;
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
namespace {

// Runs a load in a child process whose address space is capped, and returns what it printed.
std::string loadWithCappedMemory(const std::string& coast, const std::string& quakes, const std::string& cities,
                                 rlim_t bytes, int& childStatus) {
    int output[2];
    if (pipe(output) != 0) return "pipe failed";
    pid_t child = fork();
    if (child == 0) {
        close(output[0]);
        dup2(output[1], STDOUT_FILENO);
        // The limit is set in the child, so the test process keeps its own memory. It counts all
        // address space, including what the child took over at the fork, so less than the given
        // number of bytes is left for the load.
        struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
        SceneStore store;
        bool loaded = store.load(coast.c_str(), quakes.c_str(), cities.c_str());
        // _exit does not flush stdio buffers, and output to a pipe is buffered in blocks, so
        // without this call the messages would be lost.
        std::fflush(stdout);
        // _exit ends the child without running the rest of the test program a second time. Status
        // 3 stands for a refused load, which the caller can tell apart from a death by signal.
        _exit(loaded ? 0 : 3);
    }
    // The parent has to close its own writing end, or its reads would never see the end of the
    // pipe and would wait for good.
    close(output[1]);
    std::string printed;
    char chunk[4096];
    ssize_t got;
    while ((got = read(output[0], chunk, sizeof chunk)) > 0) printed.append(chunk, static_cast<size_t>(got));
    close(output[0]);
    // The child is waited for after the pipe has been read to its end. The other way round, a
    // child stuck on a full pipe would never exit.
    waitpid(child, &childStatus, 0);
    return printed;
}

TEST_F(SceneStoreTest, RunningOutOfMemoryIsReportedNotACrash) {
    // Two million short lines need about 150 MB of records, far past the cap.
    std::string quakes = quakeHeader;
    // Each line is 16 characters with its line feed, so the whole text is built in a single
    // allocation of about 32 MB.
    quakes.reserve(2000000 * 16 + 64);
    for (int i = 0; i < 2000000; ++i) quakes += "1,1,1,1,1,1,1,1\n";
    std::string coastPath = files.write("coast.txt", "h\n1,1\n");
    std::string quakePath = files.write("quakes.txt", quakes);
    std::string cityPath = files.write("cities.txt", "h\n");
    int status = 0;
    std::string printed = loadWithCappedMemory(coastPath, quakePath, cityPath, rlim_t{96} << 20, status);
    // The exit status means something only if the child exited by itself; a crash ends it by a
    // signal and fails here.
    ASSERT_TRUE(WIFEXITED(status)) << printed;
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(printed.find("Out of memory while reading the earthquake file\n"), std::string::npos) << printed;
}
TEST_F(SceneStoreTest, AnEndlessLineThroughAPipeIsSkippedInBoundedMemory) {
    // A header, then 1 GB of NUL bytes without a line feed, as /dev/zero would give, through a FIFO.
    std::string fifo = files.path("zeros");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing blocks until a reader opens it, so the writer must be a process
    // of its own, running while the load reads.
    pid_t writer = fork();
    if (writer == 0) {
        int descriptor = open(fifo.c_str(), O_WRONLY);
        static char zeros[1 << 16];
        if (descriptor < 0 || write(descriptor, "h\n", 2) != 2) _exit(1);
        // 16,384 blocks of 65,536 bytes make 1 GB, sixteen times the 64 MB the loading process may
        // use.
        for (int i = 0; i < (1 << 14) && descriptor >= 0; ++i) {
            if (write(descriptor, zeros, sizeof zeros) != static_cast<ssize_t>(sizeof zeros)) _exit(1);
        }
        _exit(0);
    }
    std::string coastPath = files.write("coast.txt", "h\n1,1\n");
    std::string cityPath = files.write("cities.txt", "h\n");
    int status = 0;
    std::string printed = loadWithCappedMemory(coastPath, fifo, cityPath, rlim_t{64} << 20, status);
    int writerStatus = 0;
    waitpid(writer, &writerStatus, 0);
    ASSERT_TRUE(WIFEXITED(status)) << printed;
    EXPECT_EQ(WEXITSTATUS(status), 0) << printed;
    // The writer exits with 0 only after its last block was taken, so this shows that the load
    // read the line to its end and did not give up early.
    EXPECT_TRUE(WIFEXITED(writerStatus) && WEXITSTATUS(writerStatus) == 0);
    EXPECT_NE(printed.find("Skipped 1 line of the earthquake file (first: line 2)\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Out of memory"), std::string::npos) << printed;
}

// A large catalogue file is read in pieces on every processor, a FIFO line by
// line; the same bytes must give the same store and the same console lines,
// whatever falls on the edges between the windows and pieces the file is cut in.
TEST_F(SceneStoreTest, ALargeFileReadInPiecesGivesWhatReadingLineByLineGives) {
    std::string quakes = std::string("year,month,day,time,lat,lon,mag,depth") + "\r\n";
    uint64_t state = 0x2545f4914f6cdd1du;
    // The state wraps at 64 bits on purpose. The top 31 bits are returned because the low bits of
    // such a generator repeat after short periods.
    const auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state >> 33;
    };
    // untilBytes is a total size of the text and not an amount to add; the last line added may go
    // a little past it.
    const auto addLines = [&](size_t untilBytes) {
        while (quakes.size() < untilBytes) {
            // One draw supplies every field. Months run from 0 to 13 and magnitudes start at 0.0,
            // so refused lines and dropped quakes both turn up among the good ones.
            const uint64_t r = next();
            char line[160];
            std::snprintf(line, sizeof line, "%d,%02d,%02d,%06d.%02d,%.4f,%.4f,%.1f,%.2f%s", 1980 + static_cast<int>(r % 40),
                          static_cast<int>(r % 14), static_cast<int>(1 + r % 28), static_cast<int>(r % 235959),
                          static_cast<int>(r % 100), 30.0 + (r % 10000) / 1000.0, -120.0 + (r % 7777) / 1000.0,
                          (r % 80) / 10.0, (r % 3000) / 100.0, r % 5 == 0 ? "\r\n" : "\n");
            quakes += line;
            // Now and then a line with a NUL inside, one without a comma, a short one.
            if (r % 997 == 0) quakes += std::string("1990,01,02,000000.00,3", 22) + std::string(1, '\0') + "5,-117,2.0,5\n";
            if (r % 1009 == 0) quakes += "no comma here\n";
            if (r % 1013 == 0) quakes += "1990,01\n";
        }
    };
    // The reader's windows are 8 MB; from 16 MB a file is read in pieces.
    const size_t window = size_t{8} << 20;
    // Stops one and a half bounds before the window's edge. The next line is more than three
    // bounds long, so it starts ahead of the edge and ends well behind it.
    addLines(window - 3 * LineReader::longestLine / 2);
    // A line too long for a record across the first window's end (begun more
    // than the bound before it), one inside the next window, and lines of
    // exactly the bound and one past it.
    quakes += "1990,01,01,000000.00,1,1,3.0,1" + std::string(3 * LineReader::longestLine, ' ') + "\n";
    quakes += "1990,01,01,000000.00,1,1,3.0,1" + std::string(LineReader::longestLine, ' ') + "\n";
    quakes += std::string(LineReader::longestLine - 10, '7') + ",1,1,1,1\n";
    quakes += std::string(LineReader::longestLine - 9, '7') + ",1,1,1,1\n";
    // Fills the text up to 20 MB, past the size from which a file is read in pieces.
    addLines(5 * window / 2);
    // The last line ends without a line feed, in a carriage return.
    quakes += "2001,02,03,040506.07,34.5,-118.5,4.5,10.0\r";

    std::string coastPath = files.write("coast.txt", "h\n1,1\n2,2\n");
    std::string cityPath = files.write("cities.txt", "h\n3,3,Town\n");
    std::string quakePath = files.write("quakes.txt", quakes);
    std::string fifo = files.path("quakes.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t writer = fork();
    if (writer == 0) {
        int descriptor = open(fifo.c_str(), O_WRONLY);
        size_t written = 0;
        // A write may take fewer bytes than offered, so the loop goes on from where the last one
        // stopped.
        while (descriptor >= 0 && written < quakes.size()) {
            ssize_t put = write(descriptor, quakes.data() + written, quakes.size() - written);
            if (put <= 0) _exit(1);
            written += static_cast<size_t>(put);
        }
        _exit(0);
    }
    SceneStore lineByLine;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(lineByLine.load(coastPath.c_str(), fifo.c_str(), cityPath.c_str()));
    std::string lineByLineConsole = testing::internal::GetCapturedStdout();
    int writerStatus = 0;
    waitpid(writer, &writerStatus, 0);
    ASSERT_TRUE(WIFEXITED(writerStatus) && WEXITSTATUS(writerStatus) == 0);
    SceneStore inPieces;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(inPieces.load(coastPath.c_str(), quakePath.c_str(), cityPath.c_str()));
    std::string inPiecesConsole = testing::internal::GetCapturedStdout();

    // The opening block names the paths, and those differ between the FIFO and the file, so only
    // the text behind it can be compared.
    const auto afterOpening = [](const std::string& text) { return text.substr(text.find("\n\n") + 2); };
    EXPECT_EQ(afterOpening(inPiecesConsole), afterOpening(lineByLineConsole));
    // Makes sure that the two texts compared above are not both empty of skipped lines.
    EXPECT_NE(afterOpening(lineByLineConsole).find("Skipped "), std::string::npos) << lineByLineConsole;
    ASSERT_EQ(inPieces.quakeCount(), lineByLine.quakeCount());
    ASSERT_GT(inPieces.quakeCount(), 300000);
    // The records are compared byte for byte, so order and every stored value must agree exactly,
    // not just within a float tolerance. These pointers are not copies and are not deleted here.
    EXPECT_EQ(std::memcmp(inPieces.quakeRecords(), lineByLine.quakeRecords(),
                          sizeof(QuakeRecord) * static_cast<size_t>(inPieces.quakeCount())),
              0);
    EXPECT_EQ(inPieces.depthSpan(), lineByLine.depthSpan());
    // Both stores read the same coast file, so equal first points mean that both subtracted the
    // same centre.
    EXPECT_EQ(inPieces.coastPointRecords()[0].x, lineByLine.coastPointRecords()[0].x) << "the same centre";
}

}  // namespace
#endif
