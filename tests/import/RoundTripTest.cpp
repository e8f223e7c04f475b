// What tremvis-import and tremvis_synth write, the viewer's loader reads back: the same
// counts and values, no skipped lines. The bundled data is checked the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "ImportTestSupport.h"
#include "scene/SceneStore.h"
#include "synth/SyntheticCatalogue.h"

namespace {

// The store is held by pointer, so returning a Loaded moves the pointer and the SceneStore itself
// stays where it was built. ok holds what the store's load() returned, for the test to assert.
struct Loaded {
    bool ok = false;
    std::unique_ptr<SceneStore> store = std::make_unique<SceneStore>();
};

// Leaves the verdict to the caller in ok: GoogleTest's ASSERT macros can't be used in a function
// that returns a value.
Loaded load(const std::string& landscape, const std::string& quakes, const std::string& cities) {
    Loaded loaded;
    // GoogleTest allows one capture of stdout at a time, so the capture must end before load() is
    // called again. Ending it hands back the text, which is dropped here.
    testing::internal::CaptureStdout();
    loaded.ok = loaded.store->load(landscape.c_str(), quakes.c_str(), cities.c_str());
    testing::internal::GetCapturedStdout();
    return loaded;
}

// EXPECT rather than ASSERT, so one run reports all three inputs, each with the line where
// skipping began.
void expectNothingSkipped(const SceneStore& store) {
    EXPECT_EQ(store.skippedLandscapeLines().count, 0) << "first at line " << store.skippedLandscapeLines().firstLine;
    EXPECT_EQ(store.skippedQuakeLines().count, 0) << "first at line " << store.skippedQuakeLines().firstLine;
    EXPECT_EQ(store.skippedCityLines().count, 0) << "first at line " << store.skippedCityLines().firstLine;
}

// True for equal times too, since a catalogue may hold two quakes in the same hundredth. Dates
// decide first; within a day the clock becomes one number of hundredths, so 23:59:59.99 is 86399 *
// 100 + 99 = 8639999.
bool ascending(const QuakeRecord& a, const QuakeRecord& b) {
    if (a.date.isBefore(b.date)) return true;
    if (!a.date.isSameDay(b.date)) return false;
    const auto clock = [](const ClockTime& t) { return ((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths; };
    return clock(a.time) <= clock(b.time);
}

TEST(RoundTrip, LoaderReadsWhatTheImporterWrote) {
    ScratchFolder folder;
    const std::string quakes = folder.path("quakes.txt");
    const std::string landscape = folder.path("landscape.txt");
    const std::string cities = folder.path("cities.txt");
    ASSERT_EQ(runImportTool({"quakes", fixture("usgs-week.csv"), "-o", quakes}).status, 0);
    ASSERT_EQ(runImportTool({"landscape", fixture("land.topojson"), "--object", "land", "--object", "other", "-o", landscape}).status, 0);
    ASSERT_EQ(runImportTool({"cities", fixture("cities.csv"), "-o", cities}).status, 0);

    Loaded loaded = load(landscape, quakes, cities);
    ASSERT_TRUE(loaded.ok);
    const SceneStore& store = *loaded.store;
    expectNothingSkipped(store);

    // The loader centres x and y on the middle of coast and quakes, so positions are compared
    // relative to the first record; dates, times, magnitudes and depths are not moved.
    struct Expected {
        int year, month, day, hour, minute, second, hundredths;
        double latitude, longitude, magnitude, depth;
    };
    // Rows stand in time order because row i is compared with record i. Hundredths are whole
    // hundredths of a second, so 5 and 6 in the first row mean 5.06 seconds.
    const Expected expected[] = {
        {2018, 2, 4, 3, 4, 5, 6, 61.2, -150.1, 4.1, 40.3},
        {2018, 2, 6, 23, 59, 59, 99, 35.6512, -117.6598, 3.45, 7.2},
        {2018, 2, 7, 1, 26, 13, 84, 34.4945, -118.6672, 2.0, 26.49},
    };
    ASSERT_EQ(store.quakeCount(), 3);
    std::unique_ptr<QuakeRecord[]> records(store.copyQuakes());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QuakeRecord& q = records[i];
        const Expected& e = expected[i];
        EXPECT_EQ(q.date.year, e.year);
        EXPECT_EQ(q.date.month, e.month);
        EXPECT_EQ(q.date.day, e.day);
        EXPECT_EQ(q.time.hour, e.hour);
        EXPECT_EQ(q.time.minute, e.minute);
        EXPECT_EQ(q.time.second, e.second);
        EXPECT_EQ(q.time.hundredths, e.hundredths);
        EXPECT_FLOAT_EQ(q.magnitude, static_cast<float>(e.magnitude));
        EXPECT_FLOAT_EQ(q.position.depth, static_cast<float>(e.depth));
        // Taking the first record away cancels the centring, so only differences count: for row 1,
        // 35.6512 - 61.2 = -25.5488 in y and -117.6598 + 150.1 = 32.4402 in x. The tolerance
        // absorbs float rounding.
        EXPECT_NEAR(q.position.y - records[0].position.y, e.latitude - expected[0].latitude, 1e-4);
        EXPECT_NEAR(q.position.x - records[0].position.x, e.longitude - expected[0].longitude, 1e-4);
    }

    // Two rings of four points each, each ring closed on its last point.
    ASSERT_EQ(store.coastPointCount(), 8);
    std::unique_ptr<MapPoint[]> coast(store.copyCoastPoints());
    // With four points to a ring, i % 4 == 3 picks points 3 and 7 as the ring ends.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(coast[i].endsRing, i % 4 == 3 ? 1 : 0) << i;
    EXPECT_NEAR(coast[1].x - coast[0].x, 2.0, 1e-5);
    EXPECT_NEAR(coast[2].y - coast[1].y, 2.0, 1e-5);

    ASSERT_EQ(store.cityCount(), 5);
    std::unique_ptr<CityRecord[]> names(store.copyCities());
    EXPECT_STREQ(names[0].name, "Washington; D.C.");
    EXPECT_STREQ(names[3].name, "Llanfairpwllgwyngyllgogerychwyrndrobwll");
    // The expected value is a bare longitude, which works because the first coast point stands at
    // longitude 0 before centring.
    EXPECT_NEAR(names[1].position.x - coast[0].x, -118.2437, 1e-3);  // both moved by the same centre
}

TEST(RoundTrip, LoaderReadsTheSyntheticCatalogue) {
    ScratchFolder folder;
    SynthSettings settings;
    settings.quakeCount = 5000;
    settings.years = 5;
    const std::string quakes = folder.path("quakes.txt");
    std::FILE* out = std::fopen(quakes.c_str(), "w");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(writeSyntheticCatalogue(out, settings));
    // Closing flushes the buffered lines, so the loader sees the whole file.
    std::fclose(out);
    // Generated a second time for comparison. Matching by index relies on equal settings giving
    // the same quakes in the same order as the file.
    const std::vector<SynthQuake> generated = generateSyntheticQuakes(settings);

    const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";
    Loaded loaded = load(data + "landscape.txt", quakes, data + "cities.txt");
    ASSERT_TRUE(loaded.ok);
    expectNothingSkipped(*loaded.store);
    ASSERT_EQ(loaded.store->quakeCount(), 5000);
    std::unique_ptr<QuakeRecord[]> records(loaded.store->copyQuakes());
    // Depths get 0.0051 of room: rounding to two decimals moves a value by up to 0.005, and the
    // rest allows for float rounding.
    for (int i = 0; i < 5000; ++i) {
        EXPECT_FLOAT_EQ(records[i].magnitude, static_cast<float>(generated[i].magnitude)) << i;
        // Depths are written with 2 decimals.
        EXPECT_NEAR(records[i].position.depth, generated[i].depthKm, 0.0051) << i;
        if (i > 0) {
            EXPECT_TRUE(ascending(records[i - 1], records[i])) << i;
        }
    }
}

TEST(BundledData, LoadsWithoutSkippedLinesAndInOrder) {
    const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";
    for (const char* catalogue : {"quakes.txt", "quakes-2018-week.txt"}) {
        SCOPED_TRACE(catalogue);
        Loaded loaded = load(data + "landscape.txt", data + catalogue, data + "cities.txt");
        ASSERT_TRUE(loaded.ok);
        const SceneStore& store = *loaded.store;
        expectNothingSkipped(store);
        // Lower bounds only, so the bundled data can grow without a change here.
        EXPECT_GT(store.coastPointCount(), 100);
        EXPECT_GE(store.cityCount(), 10);
        EXPECT_GT(store.quakeCount(), 500);
        std::unique_ptr<QuakeRecord[]> records(store.copyQuakes());
        for (int i = 1; i < store.quakeCount(); ++i) ASSERT_TRUE(ascending(records[i - 1], records[i])) << i;
        // The scene is centred and framed: everything lies within the views' reach of the origin.
        std::unique_ptr<MapPoint[]> coast(store.copyCoastPoints());
        for (int i = 0; i < store.coastPointCount(); ++i) {
            ASSERT_LE(std::fabs(coast[i].x), 8.0f) << i;
            ASSERT_LE(std::fabs(coast[i].y), 8.0f) << i;
        }
    }
}

}  // namespace
