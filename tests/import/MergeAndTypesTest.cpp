// Several catalogues in one conversion: one event per id (its latest revision), and only
// earthquakes unless other event types are asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>

#include "ImportTestSupport.h"
#include "import/ImportSteps.h"

namespace {

const char* const box = "-125,31,-113,43";

ImportedQuake event(const char* id, double magnitude, bool hasUpdated, int64_t updated) {
    ImportedQuake quake{};
    quake.id = id;
    quake.magnitude = magnitude;
    quake.hasMagnitude = true;
    quake.hasUpdated = hasUpdated;
    quake.updated = updated;
    return quake;
}

ImportedQuake at(ImportedQuake quake, int64_t seconds, double latitude, double longitude) {
    quake.hundredths = seconds * 100;
    quake.latitude = latitude;
    quake.longitude = longitude;
    return quake;
}

// Events given to dropRepeatedEvents and what it must keep and count.
struct DropRow {
    const char* name;
    std::vector<ImportedQuake> input;
    std::vector<double> keptMagnitudes;  // in the order kept
    size_t repeated;
    size_t sharedIds = 0;
};

void expectDropped(const DropRow& row) {
    SCOPED_TRACE(row.name);
    QuakeCounts counts;
    std::vector<double> kept;
    for (const ImportedQuake& quake : dropRepeatedEvents(row.input, counts)) kept.push_back(quake.magnitude);
    EXPECT_EQ(kept, row.keptMagnitudes);
    EXPECT_EQ(counts.repeated, row.repeated);
    EXPECT_EQ(counts.sharedIds, row.sharedIds);
}

TEST(DropRepeatedEvents, KeepsTheLatestRevisionOfEachId) {
    const DropRow rows[] = {
        {"a later revision replaces the first, in its place",
         {event("a", 1, true, 100), event("b", 2, true, 100), event("a", 3, true, 200)}, {3, 2}, 1},
        {"an older revision read later is dropped", {event("a", 1, true, 200), event("a", 3, true, 100)}, {1}, 1},
        {"of equal revisions the greater line, read first", {event("a", 3, true, 100), event("a", 1, true, 100)}, {3}, 1},
        {"of equal revisions the greater line, read last", {event("a", 1, true, 100), event("a", 3, true, 100)}, {3}, 1},
        {"undated ones alike", {event("a", 1, false, 0), event("a", 3, false, 0)}, {3}, 1},
        {"a dated revision beats an undated one", {event("a", 1, false, 0), event("a", 3, true, 5)}, {3}, 1},
        {"an undated one never replaces", {event("a", 1, true, 5), event("a", 3, false, 0)}, {1}, 1},
        {"events without an id are never merged", {event("", 1, true, 5), event("", 3, true, 9)}, {1, 3}, 0},
        {"a service's id is one event wherever its readings lie",
         {event("a", 1, true, 5), at(event("a", 3, true, 9), 86400, 10, 10)}, {3}, 1},
    };
    for (const DropRow& row : rows) expectDropped(row);
}

// Revisions of one event updated at the same time (or none dated) that differ in what is
// written, in what only the box sees (a latitude below the written precision) and in type:
// whichever order they come in, the same one is kept.
TEST(DropRepeatedEvents, EquallyRecentRevisionsKeepOneWhateverTheOrder) {
    for (const bool dated : {true, false}) {
        SCOPED_TRACE(dated ? "updated at one time" : "none dated");
        std::vector<ImportedQuake> revisions = {
            at(event("a", 3.1, dated, 500), 60, 35.0, -118.0), at(event("a", 3.1, dated, 500), 60, 35.00001, -118.0),
            at(event("a", 2.9, dated, 500), 61, 35.1, -118.0), at(event("a", 3.1, dated, 500), 60, 35.0, -118.0)};
        revisions[3].eventType = "explosion";
        std::sort(revisions.begin(), revisions.end(), [](const ImportedQuake& x, const ImportedQuake& y) {
            return std::tie(x.hundredths, x.latitude, x.eventType) < std::tie(y.hundredths, y.latitude, y.eventType);
        });
        std::optional<ImportedQuake> first;
        do {
            QuakeCounts counts;
            const std::vector<ImportedQuake> kept = dropRepeatedEvents(revisions, counts);
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(counts.repeated, 3u);
            if (!first) first = kept[0];
            EXPECT_TRUE(kept[0].hundredths == first->hundredths && kept[0].latitude == first->latitude &&
                        kept[0].magnitude == first->magnitude && kept[0].eventType == first->eventType)
                << "kept " << kept[0].latitude << " " << kept[0].eventType << ", first " << first->latitude << " "
                << first->eventType;
        } while (std::next_permutation(revisions.begin(), revisions.end(), [](const ImportedQuake& x, const ImportedQuake& y) {
            return std::tie(x.hundredths, x.latitude, x.eventType) < std::tie(y.hundredths, y.latitude, y.eventType);
        }));
    }
}

// A table's own id column may number days or sequences rather than events: its rows are one
// event only when they agree on it, so none of its distinct events is lost.
TEST(DropRepeatedEvents, TableRowsSharingAnIdMergeOnlyWhenTheyAgree) {
    const auto tableRow = [](double magnitude, int64_t seconds, double latitude, double longitude) {
        ImportedQuake quake = at(event("day-1", magnitude, false, 0), seconds, latitude, longitude);
        quake.idMayRepeat = true;
        return quake;
    };
    const DropRow rows[] = {
        {"two events of one day, hours and continents apart",
         {tableRow(6.1, 0, 35, 140), tableRow(6.4, 7200, -20, -70)}, {6.1, 6.4}, 0, 1},
        {"the same event twice, seconds and kilometres apart",
         {tableRow(6.1, 0, 35, 140), tableRow(6.2, 30, 35.3, 140.2)}, {6.2}, 1, 0},
        {"a minute and 100 km are still one event", {tableRow(6.1, 0, 0, 0), tableRow(6.2, 60, 0, 0.899)}, {6.2}, 1, 0},
        {"close in place but hours apart: an aftershock",
         {tableRow(7.0, 0, 35, 140), tableRow(6.0, 3600, 35, 140)}, {7.0, 6.0}, 0, 1},
        {"close in time but far apart", {tableRow(6.0, 0, 35, 140), tableRow(6.0, 10, 38, 140)}, {6.0, 6.0}, 0, 1},
        // The third agrees with the second, not the first: it is found down the chain of the id.
        {"a repeat of the second event of the day",
         {tableRow(6.1, 0, 35, 140), tableRow(6.4, 7200, -20, -70), tableRow(6.5, 7205, -20.1, -70)}, {6.1, 6.5}, 1, 1},
        {"three events of one day",
         {tableRow(6.1, 0, 0, 0), tableRow(6.2, 3600, 0, 0), tableRow(6.3, 7200, 0, 0)}, {6.1, 6.2, 6.3}, 0, 2},
    };
    for (const DropRow& row : rows) expectDropped(row);
}

TEST(QuakeTypeKept, EarthquakesByDefaultOthersWhenNamed) {
    QuakeSelection byDefault;
    QuakeSelection blasts;
    blasts.types = {"quarry blast"};
    QuakeSelection all;
    all.allTypes = true;
    struct Row {
        const char* type;
        bool byDefault, blasts, all;
    };
    const Row rows[] = {
        {"earthquake", true, false, true},
        {"", true, false, true},  // no type given: an earthquake
        {"quarry blast", false, true, true},
        {"explosion", false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(quakeTypeKept(row.type, byDefault), row.byDefault);
        EXPECT_EQ(quakeTypeKept(row.type, blasts), row.blasts);
        EXPECT_EQ(quakeTypeKept(row.type, all), row.all);
    }
}

// A week of USGS CSV, later revisions of two of its events among blasts in a second CSV
// (not in time order), and an EMSC feed whose evtype codes mark an explosion.
const std::vector<std::string> mixedInputs = {"quakes", fixture("usgs-week.csv"), fixture("usgs-revisions.csv"),
                                              fixture("emsc-types.geojson"), "--box", box};

TEST(MergedCatalogues, OneEventPerIdOnlyEarthquakesSortedOldestFirst) {
    ScratchFolder folder;
    std::vector<std::string> arguments = mixedInputs;
    arguments.insert(arguments.end(), {"-o", folder.path("q.txt")});
    const ToolRun run = runImportTool(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    // The Ridgecrest event's March revision (3.61, 7.4 km) replaces the February one; the
    // Castaic event's revision is older than the one read first and is dropped.
    EXPECT_EQ(readFile(folder.path("q.txt")),
              "year,month,day,time,latitude,longitude,magnitude,depth\n"
              "2018,02,05,100000.00,34.0000,-117.0000,3.00,5.00\n"
              "2018,02,05,120000.00,34.2000,-117.2000,2.50,2.00\n"
              "2018,02,06,235959.99,35.6512,-117.6598,3.61,7.40\n"
              "2018,02,07,012613.84,34.4945,-118.6672,2.00,26.49\n");
    EXPECT_EQ(run.out, "tremvis-import: wrote 4 quakes to " + folder.path("q.txt") +
                           " (read 14 as usgs-csv and geojson; left out 2 repeated (an older revision of an event), "
                           "4 of other types (2 explosion, 2 quarry blast), 3 without a magnitude above 0, 1 outside "
                           "the box, 0 outside the time range)\n");
}

// A third revision of the Ridgecrest event, updated at the very time of the March one: the
// file is the same whichever of the two is read first.
TEST(MergedCatalogues, EquallyRecentRevisionsGiveOneFileInAnyOrder) {
    ScratchFolder folder;
    const std::string sameTime = folder.write(
        "same-time.csv",
        "time,latitude,longitude,depth,mag,magType,nst,gap,dmin,rms,net,id,updated,place,type\n"
        "2018-02-06T23:59:59.990Z,35.6602,-117.6512,7.0,3.55,ml,20,50,0.06,0.17,ci,ci37867999,"
        "2018-03-01T00:00:00.000Z,\"12km NNE of Ridgecrest, CA\",earthquake\n");
    const std::vector<std::string> orders[] = {{fixture("usgs-week.csv"), fixture("usgs-revisions.csv"), sameTime},
                                               {sameTime, fixture("usgs-revisions.csv"), fixture("usgs-week.csv")}};
    std::vector<std::string> files;
    for (const std::vector<std::string>& inputs : orders) {
        std::vector<std::string> arguments = {"quakes"};
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        arguments.insert(arguments.end(), {"--box", box, "-o", folder.path("q.txt")});
        const ToolRun run = runImportTool(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("left out 3 repeated"), std::string::npos) << run.out;
        files.push_back(readFile(folder.path("q.txt")));
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_NE(files[0].find("\n2018,02,06,235959.99,35.6602,-117.6512,3.55,7.00\n"), std::string::npos) << files[0];
}

TEST(MergedCatalogues, TypesOptionKeepsTheNamedTypesOrAll) {
    struct Row {
        const char* types;
        size_t kept;
        const char* otherTypes;
    };
    const Row rows[] = {
        {"Quarry Blast", 2, "10 of other types (8 earthquake, 2 explosion)"},
        {"earthquake, explosion", 6, "2 of other types (2 quarry blast)"},
        {"all", 8, "0 of other types,"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.types);
        ScratchFolder folder;
        std::vector<std::string> arguments = mixedInputs;
        arguments.insert(arguments.end(), {"--types", row.types, "-o", folder.path("q.txt")});
        const ToolRun run = runImportTool(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("wrote " + std::to_string(row.kept) + " quakes"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(row.otherTypes), std::string::npos) << run.out;
    }
    const ToolRun empty = runImportTool({"quakes", fixture("usgs-week.csv"), "--types", "earthquake,,", "-o", "-"});
    EXPECT_EQ(empty.status, 2);
}

// A world table in NCEDC's layout whose EventID is the day: two rows are one event read
// twice (the same row, and a second agency's reading 11 s and 12 km off), but the two other
// events of 10 January share their day's id and both stay. Neither reading is dated, so the
// one kept is the greater line (the later time), in whatever order they were read.
TEST(MergedCatalogues, ATableWhoseIdsAreDaysLosesNoEvent) {
    ScratchFolder folder;
    const ToolRun run = runImportTool({"quakes", fixture("ncedc-world.csv"), "-o", folder.path("q.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(folder.path("q.txt")),
              "year,month,day,time,latitude,longitude,magnitude,depth\n"
              "1970,01,04,170040.20,24.1500,102.5000,7.10,31.00\n"
              "1970,01,10,120708.60,6.7950,126.7400,6.40,73.00\n"
              "1970,01,10,192402.10,-30.1800,-177.7100,6.20,35.00\n"
              "1970,01,20,093348.50,-15.3000,167.9000,6.00,120.00\n");
    EXPECT_EQ(run.out, "tremvis-import: wrote 4 quakes to " + folder.path("q.txt") +
                           " (read 6 as table; left out 2 repeated (an older revision of an event), 0 of other types, "
                           "0 without a magnitude above 0, 0 outside the box, 0 outside the time range; kept 1 whose "
                           "id an earlier event has (another time or place))\n");
}

// Event types as the formats give them: the EventType column of SeisComP's 14-column FDSN
// text like QuakeML's type, and QuakeML's <type>null</type> as no type at all.
TEST(MergedCatalogues, FdsnTextTypesAreHonouredAndNullIsNoType) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string summary;  // after "wrote "
    };
    const Row rows[] = {
        {"SeisComP FDSN text: a blast and an explosion left out, an empty type kept",
         {fixture("seiscomp-events.txt")},
         "2 quakes to standard output (read 4 as fdsn-text; left out 2 of other types (1 explosion, 1 quarry blast), "},
        {"SeisComP FDSN text with every type", {fixture("seiscomp-events.txt"), "--types", "all"},
         "4 quakes to standard output (read 4 as fdsn-text; left out 0 of other types, "},
        {"SeisComP FDSN text, blasts asked for", {fixture("seiscomp-events.txt"), "--types", "quarry blast"},
         "1 quakes to standard output (read 4 as fdsn-text; left out 3 of other types (2 earthquake, 1 explosion), "},
        {"older EMSC QuakeML, null on every event", {fixture("emsc-null-types.quakeml")},
         "2 quakes to standard output (read 2 as quakeml; left out 0 of other types, "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments = {"quakes"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        arguments.insert(arguments.end(), {"-o", "-"});
        const ToolRun run = runImportTool(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.rfind("tremvis-import: wrote " + row.summary, 0), 0u) << run.err;
    }
}

// A catalogue emptied by the types alone looks broken: the message names it and the way out.
TEST(MergedCatalogues, NothingKeptByTypeNamesTheFileAndTypesAll) {
    ScratchFolder folder;
    std::string blasts = readFile(fixture("seiscomp-events.txt"));
    blasts.erase(blasts.find("gfz2023aaaa"), blasts.find("gfz2023aaab") - blasts.find("gfz2023aaaa"));
    blasts.erase(blasts.find("gfz2023aaad"));
    const std::string input = folder.write("blasts.txt", blasts);
    const std::string output = folder.write("q.txt", "previous content\n");
    const ToolRun run = runImportTool({"quakes", input, "-o", output});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tremvis-import: " + input +
                           ": nothing kept, no file written: read 2 quakes as fdsn-text and left out 2 of other types "
                           "(1 explosion, 1 quarry blast), 0 without a magnitude above 0, 0 outside the box, 0 outside "
                           "the time range; --types all keeps every type\n");
    EXPECT_EQ(readFile(output), "previous content\n");
}

}  // namespace
