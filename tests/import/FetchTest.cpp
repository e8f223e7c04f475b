// tremvis-import fetch against a local FDSN event service (tests/import/fdsn-server on
// 127.0.0.1): the file it writes is the one `quakes` writes from the same answers saved as
// files; the refusals, breaks and slow answers of real services end in that file or in one
// clear line with the older file kept; a stopped run resumes from its cache.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "FetchTestSupport.h"
#include "ImportTestSupport.h"
#include "import/ImportSteps.h"
#include "format/InputFormats.h"
#include "import/IsoTime.h"
#include "import/fetch/FdsnQuery.h"

namespace {

struct Equivalence {
    const char* name;
    std::vector<std::string> server;
    std::vector<std::string> selection;
};

void PrintTo(const Equivalence& row, std::ostream* out) { *out << row.name; }

class FetchEquivalenceTest : public ::testing::TestWithParam<Equivalence> {};

// However the service splits, refuses or formats its answers, the file is what `quakes`
// writes from them, and every event of the span in the area is there once.
TEST_P(FetchEquivalenceTest, WritesWhatQuakesWritesFromTheSavedAnswers) {
    const Equivalence& row = GetParam();
    for (size_t i = 1; i < row.server.size() && row.server[i - 1] == "--usgs"; ++i)
        ASSERT_TRUE(fileExists(row.server[i])) << row.server[i] << " is missing: the test cannot run without it";
    ScratchFolder folder;
    FdsnServer server(folder, row.server);
    ASSERT_TRUE(server.started());
    std::vector<std::string> arguments = {"--service", server.url(), "-o", folder.path("fetched.txt"), "--cache",
                                          folder.path("cache"), "--jobs", "4"};
    arguments.insert(arguments.end(), row.selection.begin(), row.selection.end());
    const ToolRun fetched = runFetch(arguments);
    ASSERT_EQ(fetched.status, 0) << fetched.err;
    EXPECT_EQ(fetched.err, "");

    // The same selection for quakes: a circle becomes its box, and what only the service
    // applies (magnitudes, depths) is left to it.
    std::vector<std::string> quakes = {"quakes"};
    const std::vector<std::string> answers = server.savedAnswers();
    ASSERT_GT(answers.size(), 2u) << "the limit should split the span";
    quakes.insert(quakes.end(), answers.begin(), answers.end());
    quakes.insert(quakes.end(), {"-o", folder.path("converted.txt")});
    std::optional<Circle> circle;
    for (size_t i = 0; i + 1 < row.selection.size(); i += 2) {
        const std::string& option = row.selection[i];
        if (option == "--circle") {
            circle = Circle{};
            ASSERT_TRUE(parseCircle(row.selection[i + 1], *circle));
            const Region box = circleBox(*circle);
            char text[128];
            std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g,%.17g", box.west, box.south, box.east, box.north);
            quakes.insert(quakes.end(), {"--box", text});
        } else if (option.find("magnitude") == std::string::npos && option.find("depth") == std::string::npos &&
                   option != "--limit") {
            quakes.insert(quakes.end(), {option, row.selection[i + 1]});
        }
    }
    const ToolRun converted = runImportTool(quakes);
    ASSERT_EQ(converted.status, 0) << converted.err;
    const std::string fetchedFile = readFile(folder.path("fetched.txt"));
    std::string expected = readFile(folder.path("converted.txt"));
    if (circle) {
        std::istringstream lines(expected);
        std::string kept;
        for (std::string line; std::getline(lines, line);) {
            double latitude = 0.0, longitude = 0.0;
            if (kept.empty() || std::sscanf(line.c_str(), "%*d,%*d,%*d,%*[^,],%lf,%lf", &latitude, &longitude) != 2 ||
                greatCircleKm(circle->latitude, circle->longitude, latitude, longitude) <= circle->radiusKm)
                kept += line + "\n";
        }
        expected = kept;
    }
    EXPECT_GT(std::count(fetchedFile.begin(), fetchedFile.end(), '\n'), 3);
    EXPECT_TRUE(fetchedFile == expected) << "fetch and quakes differ";
}

INSTANTIATE_TEST_SUITE_P(
    Services, FetchEquivalenceTest,
    ::testing::Values(
        // USGS: refused past 100 with "exceeds search limit", then planned by /count, where an
        // aftershock sequence crowds some days.
        Equivalence{"UsgsCaliforniaByCount",
                    {"--usgs", fixture("usgs-california-2010-04-05.csv"), "--style", "usgs", "--limit", "100"},
                    {"--from", "2010-04-01", "--to", "2010-05-31", "--box", "-121,32,-114,36"}},
        Equivalence{"UsgsWeekFixture",
                    {"--usgs", fixture("usgs-week.csv"), "--style", "usgs", "--limit", "2"},
                    {"--from", "2018-01-01", "--types", "all"}},
        // SeisComP: 413 past the limit and no count, so halving alone.
        Equivalence{"SeisCompHalving", {synthetic[0], synthetic[1], "--style", "seiscomp", "--limit", "300"},
                    {"--from", "2000-01-01", "--to", "2002-01-01"}},
        // A service that cuts at its limit without saying so.
        Equivalence{"TruncatingService", {synthetic[0], synthetic[1], "--style", "truncating", "--limit", "40"},
                    {"--from", "2000-01-01", "--to", "2002-01-01", "--min-magnitude", "4", "--limit", "40"}},
        Equivalence{"QuakeMlOnly", {synthetic[0], synthetic[1], "--style", "seiscomp", "--limit", "300", "--no-text"},
                    {"--from", "2000-01-01", "--to", "2001-01-01"}},
        Equivalence{"AcrossTheDateLine", {synthetic[0], synthetic[1], "--limit", "100"},
                    {"--from", "1990-01-01", "--to", "2020-01-01", "--box", "150,-60,200,0"}},
        Equivalence{"Circle", {synthetic[0], synthetic[1], "--limit", "100"},
                    {"--from", "1990-01-01", "--to", "2020-01-01", "--circle", "-10,178,2500"}}));

// An event exactly at a split point is answered by the segments on both sides of it, and
// written once, as quakes writes it from both answers.
TEST(FetchBorderTest, AnEventAtASegmentBorderIsKeptOnce) {
    ScratchFolder folder;
    int64_t start = 0;
    ASSERT_TRUE(parseIsoTime("2018-01-01", start));
    const int64_t border = splitPoint(start, start + hundredthsPerDay);
    std::string csv = "time,latitude,longitude,depth,mag,id,type\n";
    const std::pair<int64_t, const char*> events[] = {
        {start + 6000, "first"}, {border - 360000, "before"}, {border, "border"}, {border + 360000, "after"},
        {start + hundredthsPerDay - 6000, "last"}};
    for (const auto& [time, id] : events) csv += fdsnTime(time) + "Z,35.0,-118.0,5.0,3.5," + id + ",earthquake\n";
    FdsnServer server(folder, {"--usgs", folder.write("events.csv", csv), "--style", "seiscomp", "--limit", "2"});
    ASSERT_TRUE(server.started());
    const ToolRun fetched = runFetch({"--service", server.url(), "--from", "2018-01-01", "--to", "2018-01-01", "-o",
                                      folder.path("fetched.txt"), "--cache", folder.path("cache")});
    ASSERT_EQ(fetched.status, 0) << fetched.err;
    EXPECT_NE(fetched.out.find("wrote 5 quakes"), std::string::npos) << fetched.out;
    EXPECT_NE(fetched.out.find("1 repeated"), std::string::npos) << fetched.out;
    std::vector<std::string> quakes = {"quakes"};
    const std::vector<std::string> answers = server.savedAnswers();
    quakes.insert(quakes.end(), answers.begin(), answers.end());
    quakes.insert(quakes.end(), {"--from", "2018-01-01", "--to", "2018-01-01", "-o", folder.path("converted.txt")});
    ASSERT_EQ(runImportTool(quakes).status, 0);
    EXPECT_EQ(readFile(folder.path("fetched.txt")), readFile(folder.path("converted.txt")));
    // From the cache: to standard output with the summary on standard error, and with -q
    // nothing but the file.
    const ToolRun toStandardOutput = runFetch({"--service", server.url(), "--from", "2018-01-01", "--to", "2018-01-01",
                                               "-o", "-", "--cache", folder.path("cache")});
    EXPECT_EQ(toStandardOutput.out, readFile(folder.path("converted.txt")));
    EXPECT_NE(toStandardOutput.err.find("wrote 5 quakes to standard output"), std::string::npos) << toStandardOutput.err;
    const ToolRun quiet = runFetch({"--service", server.url(), "--from", "2018-01-01", "--to", "2018-01-01", "-q", "-o",
                                    folder.path("quiet.txt"), "--cache", folder.path("cache")});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out + quiet.err, "");
    EXPECT_EQ(readFile(folder.path("quiet.txt")), readFile(folder.path("converted.txt")));
    // The User-Agent names the program and its version.
    std::string version = runImportTool({"--version"}).out;  // "tremvis-import 0.1.0\n"
    version = version.substr(version.find(' ') + 1, version.find('\n') - version.find(' ') - 1);
    EXPECT_NE(server.log().front().find(" tremvis-import/" + version + " "), std::string::npos) << server.log().front();
}

// "12 of other types (8 quarry blast, 4 explosion)" from a summary line, or what is missing.
std::string otherTypesText(const std::string& summary) {
    const size_t types = summary.find(" of other types");
    if (types == std::string::npos) return "no other types in: " + summary;
    const size_t start = summary.find_last_not_of("0123456789", types - 1) + 1;
    const size_t end = summary[types + 15] == ' ' ? summary.find(')', types) + 1 : types + 15;
    return summary.substr(start, end - start);
}

// A service whose answers hold quarry blasts and explosions, repeated ids, events of one
// centisecond either side of a split point (the later segment's sorting first), an event at
// the split point, two equally recent revisions of one event in two segments, and with each
// answer a stray event of an earlier segment: fetch keeps and leaves out what quakes does of
// the same answers, in both formats and whatever their order, byte for byte.
TEST(FetchSelectionTest, KeepsWhatQuakesKeepsOfMixedTypesRepeatsAndBorders) {
    int64_t start = 0;
    ASSERT_TRUE(parseIsoTime("2018-01-01", start));
    const int64_t border = splitPoint(start, start + 2 * hundredthsPerDay);
    std::string csv = "time,latitude,longitude,depth,mag,id,type\n";
    const char* const types[] = {"earthquake", "quarry blast", "earthquake", "explosion", "earthquake"};
    for (int i = 0; i < 40; ++i) {
        const std::string time = fdsnTime(start + 60000 + i * (2 * hundredthsPerDay - 120000) / 40) + "Z";
        const std::string place = "," + std::to_string(34.0 + i % 7 * 0.1) + ",-118.0,5.0,";
        csv += time + place + "3.5,ev" + std::to_string(i) + "," + types[i % 5] + "\n";
        // A second reading under the same id, which quakes merges into the first.
        if (i % 6 == 0) csv += time + place + "2.9,ev" + std::to_string(i) + "," + types[i % 5] + "\n";
    }
    // The first answered by the segments either side of the border, the second by the later
    // one alone; the tie rule puts the second first.
    csv += fdsnTime(border) + "Z,36.5,-118.0,5.0,3.5,tie-early,earthquake\n";
    csv += fdsnTime(border) + "5Z,36.4,-118.0,5.0,3.5,tie-late,earthquake\n";
    // Two revisions of one event, neither dated, either side of the border: fetch reads the
    // earlier first, quakes given the answers backwards the later.
    csv += fdsnTime(border - 3000) + "Z,36.0,-118.0,5.0,3.2,revised,earthquake\n";
    csv += fdsnTime(border + 3000) + "Z,36.1,-118.0,5.0,3.3,revised,earthquake\n";
    for (const bool quakeMl : {false, true}) {
        for (const std::string typesOption : {"", "quarry blast,explosion"}) {
            SCOPED_TRACE(std::string(quakeMl ? "QuakeML" : "FDSN text") + " --types " + typesOption);
            ScratchFolder folder;
            std::vector<std::string> serverArguments = {"--usgs", folder.write("events.csv", csv), "--style",
                                                        "seiscomp", "--limit", "6", "--event-types", "--fault",
                                                        "stray"};
            if (quakeMl) serverArguments.push_back("--no-text");
            FdsnServer server(folder, serverArguments);
            ASSERT_TRUE(server.started());
            std::vector<std::string> selection = {"--from", "2018-01-01", "--to", "2018-01-02"};
            if (!typesOption.empty()) selection.insert(selection.end(), {"--types", typesOption});
            std::vector<std::string> arguments = {"--service", server.url(), "-o", folder.path("fetched.txt"),
                                                  "--cache", folder.path("cache")};
            arguments.insert(arguments.end(), selection.begin(), selection.end());
            const ToolRun fetched = runFetch(arguments);
            ASSERT_EQ(fetched.status, 0) << fetched.err;
            std::vector<std::string> quakes = {"quakes"};
            const std::vector<std::string> answers = server.savedAnswers();
            ASSERT_GT(answers.size(), 4u);
            quakes.insert(quakes.end(), answers.begin(), answers.end());
            quakes.insert(quakes.end(), selection.begin(), selection.end());
            quakes.insert(quakes.end(), {"-o", folder.path("converted.txt")});
            const ToolRun converted = runImportTool(quakes);
            ASSERT_EQ(converted.status, 0) << converted.err;
            const std::string file = readFile(folder.path("fetched.txt"));
            EXPECT_EQ(file, readFile(folder.path("converted.txt")));
            std::vector<std::string> backwards = {"quakes"};
            backwards.insert(backwards.end(), answers.rbegin(), answers.rend());
            backwards.insert(backwards.end(), selection.begin(), selection.end());
            backwards.insert(backwards.end(), {"-o", folder.path("backwards.txt")});
            ASSERT_EQ(runImportTool(backwards).status, 0);
            EXPECT_EQ(file, readFile(folder.path("backwards.txt")));
            EXPECT_EQ(otherTypesText(fetched.out), otherTypesText(converted.out));
            if (typesOption.empty()) {
                EXPECT_LT(file.find(",36.4"), file.find(",36.5")) << "the tie at the border";
                EXPECT_EQ(otherTypesText(fetched.out), "16 of other types (8 explosion, 8 quarry blast)");
            }
        }
    }
}

// --out-dir writes the three files the viewer opens: the quakes as -o writes them, and the
// landscape and cities of the box as region writes them; an older folder's files stay when
// the fetch fails.
TEST(FetchOutDirTest, WritesTheThreeFilesOfTheBox) {
    ScratchFolder folder;
    FdsnServer server(folder, {synthetic[0], synthetic[1], "--limit", "300"});
    ASSERT_TRUE(server.started());
    const std::vector<std::string> selection = {"--service", server.url(), "--box", "-125,30,-110,45", "--from",
                                                "1990-01-01", "--cache", folder.path("cache")};
    std::vector<std::string> arguments = selection;
    arguments.insert(arguments.end(), {"--out-dir", folder.path("region")});
    const ToolRun run = runFetch(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    arguments = selection;
    arguments.insert(arguments.end(), {"-o", folder.path("quakes.txt")});
    ASSERT_EQ(runFetch(arguments).status, 0);
    EXPECT_EQ(readFile(folder.path("region/quakes.txt")), readFile(folder.path("quakes.txt")));
    const ToolRun region = runImportTool({"region", "--box", "-125,30,-110,45", "--out-dir", folder.path("alone")});
    ASSERT_EQ(region.status, 0) << region.err;
    for (const char* name : {"landscape.txt", "cities.txt", "plates.txt", "land.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readFile(folder.path("region/") + name), readFile(folder.path("alone/") + name));
        EXPECT_GT(readFile(folder.path("region/") + name).size(), 100u);
    }
    EXPECT_NE(run.out.find("tremvis-import: wrote "), run.out.rfind("tremvis-import: wrote ")) << run.out;
    // 15 degrees are more than the viewer's start-up view holds: both say how to see them whole.
    const std::string files = folder.path("region/landscape.txt") + " " + folder.path("region/quakes.txt") + " " +
                              folder.path("region/cities.txt") + " --plates " + folder.path("region/plates.txt");
    EXPECT_NE(run.out.find("tremvis-import: to see the box whole: tremvis " + files + " --fit\n"), std::string::npos)
        << run.out;
    EXPECT_NE(region.out.find("to see the box whole: tremvis " + folder.path("alone/landscape.txt") + " QUAKES "),
              std::string::npos)
        << region.out;
    // A fetch that keeps nothing leaves all three as they were.
    arguments = {"--service", server.url(), "--box", "0,0,1,1", "--from", "1980-01-01", "--to", "1981-01-01",
                 "--cache", folder.path("cache"), "--out-dir", folder.path("region")};
    EXPECT_EQ(runFetch(arguments).status, 1);
    EXPECT_EQ(readFile(folder.path("region/quakes.txt")), readFile(folder.path("quakes.txt")));
    EXPECT_EQ(readFile(folder.path("region/cities.txt")), readFile(folder.path("alone/cities.txt")));
}

// No events is an empty answer, whether 204 or 404 "No data": the run keeps nothing and says
// so, as quakes does, rather than blaming the service.
TEST(FetchNoDataTest, AnEmptyAnswerIsNoEventsNotAFailure) {
    for (const bool notFound : {false, true}) {
        SCOPED_TRACE(notFound ? "404" : "204");
        ScratchFolder folder;
        std::vector<std::string> serverArguments = {synthetic[0], synthetic[1]};
        if (notFound) serverArguments.push_back("--nodata-404");
        FdsnServer server(folder, serverArguments);
        ASSERT_TRUE(server.started());
        const ToolRun run = runFetch({"--service", server.url(), "--from", "1980-01-01", "--to", "1981-01-01", "-o",
                                      folder.path("quakes.txt"), "--cache", folder.path("cache")});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("nothing kept, no file written: read 0 quakes from 127.0.0.1:"), std::string::npos)
            << run.err;
        EXPECT_FALSE(fileExists(folder.path("quakes.txt")));
    }
}

struct NetworkFault {
    const char* name;
    std::vector<std::string> server;
    const char* message;  // empty: the run mends it and writes the reference file
};

void PrintTo(const NetworkFault& row, std::ostream* out) { *out << row.name; }

class FetchFaultTest : public ::testing::TestWithParam<NetworkFault> {};

TEST_P(FetchFaultTest, WritesTheWholeFileOrSaysWhyAndKeepsTheOlder) {
    const NetworkFault& row = GetParam();
    ScratchFolder folder;
    const std::string reference = referenceFile(folder);
    std::vector<std::string> serverArguments = {synthetic[0], synthetic[1], "--limit", "300"};
    serverArguments.insert(serverArguments.end(), row.server.begin(), row.server.end());
    FdsnServer server(folder, serverArguments);
    ASSERT_TRUE(server.started());
    const std::string output = folder.write("quakes.txt", "older file\n");
    std::vector<std::string> arguments = {"--service", server.url(), "-o", output, "--cache", folder.path("cache")};
    arguments.insert(arguments.end(), faultSpan.begin(), faultSpan.end());
    const ToolRun run = runFetch(arguments);
    if (std::string(row.message).empty()) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(readFile(output) == reference) << "the file differs from an unbroken run's";
        return;
    }
    EXPECT_EQ(run.status, 5);
    EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    // One line, naming the service and the segment.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("tremvis-import: 127.0.0.1:", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("the query for 2"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(output), "older file\n");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FetchFaultTest,
    ::testing::Values(
        NetworkFault{"BusyWithRetryAfter", {"--fault", "busy:3"}, ""},
        NetworkFault{"TooManyRequests", {"--fault", "throttle:3"}, ""},
        NetworkFault{"CutShort", {"--fault", "cut:3"}, ""},
        NetworkFault{"GzipCutShort", {"--fault", "cut-gzip:3"}, ""},
        NetworkFault{"SlowAnswers", {"--fault", "slow"}, ""},
        NetworkFault{"MaintenancePageOnce", {"--fault", "html:2"}, ""},
        NetworkFault{"RedirectedOnTheService", {"--fault", "redirect"}, ""},
        NetworkFault{"AlwaysBusy", {"--fault", "busy:1000"},
                     "failed 5 times: HTTP 503: The service is busy, try again later."},
        NetworkFault{"AlwaysAWebPage", {"--fault", "html"},
                     "the service answered with a web page, not a catalogue: Maintenance Down for maintenance Back soon."},
        NetworkFault{"RedirectedToAFile", {"--fault", "redirect-file"}, "a redirect the fetch does not follow"},
        NetworkFault{"JsonInstead", {"--fault", "json"}, "the service answered with JSON, not FDSN text or QuakeML"}));

// A run stopped in the middle leaves the older file; the rerun asks only for the segments
// it lacks and writes what an unbroken run writes.
TEST(FetchResumeTest, ARerunFetchesOnlyWhatIsMissing) {
    ScratchFolder folder;
    const std::string reference = referenceFile(folder);
    const std::string output = folder.write("quakes.txt", "older file\n");
    std::vector<std::string> arguments = {"--service", "", "-o", output, "--cache", folder.path("cache"), "--jobs", "1"};
    arguments.insert(arguments.end(), faultSpan.begin(), faultSpan.end());
    FdsnServer server(folder, {synthetic[0], synthetic[1], "--limit", "300", "--fault", "stall-after:3"});
    ASSERT_TRUE(server.started());
    arguments[1] = server.url();
    const auto answeredQueries = [&] {
        return server.answered("200 /fdsnws/event/1/query") + server.answered("204 /fdsnws/event/1/query");
    };
    {
        std::vector<std::string> command = {"env", shortWaits, TREMVIS_IMPORT_BINARY, "fetch"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess run(command);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (answeredQueries() < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The fourth query hangs; the third answer is committed to the cache a moment after it came.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        run.signal(SIGTERM);
        EXPECT_EQ(run.waitForExit(std::chrono::seconds(20)), 128 + SIGTERM);
    }
    ASSERT_EQ(answeredQueries(), 3u);
    EXPECT_EQ(readFile(output), "older file\n");
    const ToolRun rerun = runFetch(arguments);
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    EXPECT_TRUE(readFile(output) == reference);
    FdsnServer fresh(folder, {synthetic[0], synthetic[1], "--limit", "300"}, "fresh");
    std::vector<std::string> unbroken = arguments;
    unbroken[1] = fresh.url();
    unbroken[5] = folder.path("fresh-cache");
    ASSERT_EQ(runFetch(unbroken).status, 0);
    // The rerun asked for every segment but the three answered before the stop.
    const size_t queriesOfAWholeRun = fresh.answered("200 /fdsnws/event/1/query") + fresh.answered("204 /fdsnws/event/1/query");
    EXPECT_GT(queriesOfAWholeRun, 6u);
    EXPECT_EQ(answeredQueries(), queriesOfAWholeRun);
    // A third run asks nothing at all; --refresh asks again.
    const size_t before = server.log().size();
    ASSERT_EQ(runFetch(arguments).status, 0);
    EXPECT_EQ(server.log().size(), before);
    std::vector<std::string> refresh = arguments;
    refresh.push_back("--refresh");
    ASSERT_EQ(runFetch(refresh).status, 0);
    EXPECT_GT(server.log().size(), before);
    EXPECT_TRUE(readFile(output) == reference);
}

// A self-signed certificate is refused as the system's authorities do not know it, and
// taken with --ca-file naming it.
TEST(FetchHttpsTest, VerifiesThePeerAndTakesAPrivateAuthority) {
    ScratchFolder folder;
    const std::string certificate = folder.path("server.pem");
    const std::string key = folder.path("server.key");
    const FinishedRun made = runToEnd({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                       "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                       key, "-out", certificate});
    ASSERT_EQ(made.status, 0) << made.err;
    FdsnServer server(folder, {synthetic[0], synthetic[1], "--limit", "300", "--tls", certificate, key});
    ASSERT_TRUE(server.started());
    std::vector<std::string> arguments = {"--service", server.url("https"), "-o", folder.path("quakes.txt"),
                                          "--cache", folder.path("cache")};
    arguments.insert(arguments.end(), faultSpan.begin(), faultSpan.end());
    const ToolRun refused = runFetch(arguments);
    EXPECT_EQ(refused.status, 5);
    EXPECT_NE(refused.err.find("the service's certificate cannot be verified"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--ca-file"), std::string::npos) << refused.err;
    EXPECT_FALSE(fileExists(folder.path("quakes.txt")));
    arguments.insert(arguments.end(), {"--ca-file", certificate});
    const ToolRun taken = runFetch(arguments);
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_TRUE(readFile(folder.path("quakes.txt")) == referenceFile(folder));
}

struct WrongFetchLine {
    std::vector<std::string> arguments;
    const char* message;
};

TEST(FetchCommandLineTest, RefusesWhatCannotBeAsked) {
    const WrongFetchLine rows[] = {
        {{"--service", "ftp://example.org/fdsnws/event/1/", "--from", "2000-01-01", "-o", "x"},
         "option --service: expected a service name (usgs, emsc, isc, geonet, ingv, gfz, ncedc, scedc, sed, noa, usp) or "
         "an http or https URL ending in /fdsnws/event/1/, found \"ftp://example.org/fdsnws/event/1/\""},
        {{"--service", "https://example.org/event/", "--from", "2000-01-01", "-o", "x"},
         "or an http or https URL ending in /fdsnws/event/1/, found \"https://example.org/event/\""},
        {{"--from", "2000-01-01", "-o", "x", "--jobs", "9"}, "option --jobs: expected a count from 1 to 8, found \"9\""},
        {{"--from", "2000-01-01", "-o", "x", "--circle", "91,0,100"}, "option --circle: expected LATITUDE,LONGITUDE"},
        {{"--from", "2000-01-01", "-o", "x", "--circle", "0,0,100", "--box", "0,0,1,1"}, "give --box or --circle, not both"},
        {{"-o", "x"}, "no start given (--from TIME)"},
        {{"--from", "2000-01-01"}, "no output file given (-o OUTPUT or --out-dir DIR)"},
    };
    for (const WrongFetchLine& row : rows) {
        SCOPED_TRACE(row.message);
        const ToolRun run = runFetch(row.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
}

// The same span splits at the same times however far its end lies, so that a later --to
// (or the default, now) leaves the cached segments before it usable.
TEST(FetchSplitTest, SplitPointsStayWhenTheEndMoves) {
    const int64_t start = 0;  // 1970
    const int64_t year = 36525 * 24 * 36;
    for (const int64_t end : {40 * year, 40 * year + 1000, 41 * year}) {
        SCOPED_TRACE(end);
        EXPECT_EQ(splitPoint(start, end), splitPoint(start, 40 * year));
        EXPECT_EQ(splitPoint(splitPoint(start, end), end) > splitPoint(start, end), true);
    }
    EXPECT_EQ(splitPoint(10, 12), 11);
    EXPECT_EQ(areaParameters(FetchSelection{Region{170, -50, 190, -30}, std::nullopt, 0, 1, {}, {}, {}, {}}),
              (std::vector<std::string>{"minlatitude=-50&maxlatitude=-30&minlongitude=170&maxlongitude=180",
                                        "minlatitude=-50&maxlatitude=-30&minlongitude=-180&maxlongitude=-170"}));
    EXPECT_EQ(queryParameters(FetchSelection{}, "", 0, 100, "text"),
              "starttime=1970-01-01T00%3A00%3A00.00&endtime=1970-01-01T00%3A00%3A01.00&format=text");
}

}  // namespace
