// The fetch's cache against what goes wrong with it over time: answers that cannot be read
// are never kept, a damaged entry is fetched again and said so, entries are compressed and
// held to a size, an open end is shared by reruns; and the cache that cannot be written, a
// redirect up to https, filters the service ignores, the progress bar on a terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "FetchTestSupport.h"
#include "ImportTestSupport.h"
#include "format/InputFormats.h"
#include "import/fetch/FdsnQuery.h"
#include "import/fetch/FetchCache.h"

namespace {

// The cache's entries with the ending given, largest first.
std::vector<std::string> entries(const std::string& folder, const std::string& ending) {
    std::vector<std::pair<uintmax_t, std::string>> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
            found.emplace_back(entry.file_size(), path);
    }
    std::sort(found.rbegin(), found.rend());
    std::vector<std::string> paths;
    for (const auto& [size, path] : found) paths.push_back(path);
    return paths;
}

uintmax_t folderBytes(const std::string& folder) {
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) bytes += entry.file_size();
    return bytes;
}

std::vector<std::string> fetchArguments(const FdsnServer& server, const std::string& output, const std::string& cache,
                                        const std::vector<std::string>& span = faultSpan) {
    std::vector<std::string> arguments = {"--service", server.url(), "-o", output, "--cache", cache};
    arguments.insert(arguments.end(), span.begin(), span.end());
    return arguments;
}

size_t queries(const FdsnServer& server) { return server.answered("/fdsnws/event/1/query"); }

// An answer the readers refuse is never kept: a rerun asks for it again, where it used to
// fail from the cache without a request.
TEST(FetchCacheTest, KeepsOnlyAnswersReadAndFoundGood) {
    ScratchFolder folder;
    FdsnServer server(folder, {synthetic[0], synthetic[1], "--limit", "300", "--no-text", "--fault", "bad-quakeml"});
    ASSERT_TRUE(server.started());
    const std::vector<std::string> arguments = fetchArguments(server, folder.path("quakes.txt"), folder.path("cache"));
    const ToolRun first = runFetch(arguments);
    EXPECT_EQ(first.status, 1) << first.err;
    EXPECT_NE(first.err.find("orgin"), std::string::npos) << first.err;
    EXPECT_TRUE(entries(folder.path("cache"), ".xml.gz").empty());
    const size_t asked = queries(server);
    const ToolRun rerun = runFetch(arguments);
    EXPECT_EQ(rerun.status, 1);
    EXPECT_GT(queries(server), asked) << "the rerun asks again";
}

// Entries are compressed, their checksums catch every kind of damage, and a damaged one is
// fetched again, said so in one line naming it, and whole again after.
TEST(FetchCacheTest, FetchesADamagedEntryAgainAndSaysSo) {
    ScratchFolder folder;
    const std::string reference = referenceFile(folder);
    FdsnServer server(folder, {synthetic[0], synthetic[1], "--limit", "300"});
    ASSERT_TRUE(server.started());
    const std::string cache = folder.path("cache");
    std::vector<std::string> arguments = fetchArguments(server, folder.path("quakes.txt"), cache);
    arguments.insert(arguments.end(), {"--limit", "300"});
    ASSERT_EQ(runFetch(arguments).status, 0);
    std::vector<std::string> answers = entries(cache, ".text.gz");
    ASSERT_GT(answers.size(), 3u);
    for (const std::string& answer : answers) EXPECT_EQ(readFile(answer).substr(cacheHeaderBytes, 2), "\x1f\x8b") << answer;
    uintmax_t served = 0;
    for (const std::string& saved : server.savedAnswers()) served += std::filesystem::file_size(saved);
    std::string listing;
    for (const auto& entry : std::filesystem::directory_iterator(cache))
        listing += entry.path().filename().string() + " " + std::to_string(entry.file_size()) + "\n";
    EXPECT_LT(folderBytes(cache) * 2, served) << "compressed:\n" << listing;
    const std::string entry = answers.front();
    const std::string whole = readFile(entry);
    const struct {
        const char* name;
        std::string content;
    } damages[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"emptied", ""},
        {"a changed byte", whole.substr(0, whole.size() - 40) + char(whole[whole.size() - 40] ^ 1) + whole.substr(whole.size() - 39)},
        {"garbage", std::string(whole.size(), 'x')},
        {"a changed size", whole.substr(0, 31) + (whole[31] == '0' ? '1' : '0') + whole.substr(32)},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << damage.content;
        const size_t asked = queries(server);
        const ToolRun rerun = runFetch(arguments);
        EXPECT_EQ(rerun.status, 0) << rerun.err;
        EXPECT_TRUE(readFile(folder.path("quakes.txt")) == reference);
        EXPECT_NE(rerun.err.find("tremvis-import: " + entry + ": the cache entry for the query for "), std::string::npos)
            << rerun.err;
        EXPECT_NE(rerun.err.find(" is damaged; asking the service again\n"), std::string::npos) << rerun.err;
        EXPECT_EQ(queries(server), asked + 1);
        EXPECT_EQ(readCacheEntry(entry).state, CacheState::good);
    }
    // A count changed by a digit is caught as well.
    const std::vector<std::string> counts = entries(cache, ".count");
    ASSERT_FALSE(counts.empty());
    std::string count = readFile(counts.front());
    count[cacheHeaderBytes] = count[cacheHeaderBytes] == '9' ? '8' : '9';
    std::ofstream(counts.front(), std::ios::binary | std::ios::trunc) << count;
    const ToolRun rerun = runFetch(arguments);
    EXPECT_EQ(rerun.status, 0);
    EXPECT_NE(rerun.err.find("the cache entry for the count of"), std::string::npos) << rerun.err;
    EXPECT_TRUE(readFile(folder.path("quakes.txt")) == reference);
}

// --cache-size deletes the entries used longest ago, never the run's own; an open end is
// rounded, so a rerun within the hour asks nothing.
TEST(FetchCacheTest, HoldsItsSizeAndSharesAnOpenEnd) {
    ScratchFolder folder;
    FdsnServer server(folder, {synthetic[0], synthetic[1], "--limit", "300"});
    ASSERT_TRUE(server.started());
    const std::string cache = folder.path("cache");
    const std::vector<std::string> early = fetchArguments(server, folder.path("early.txt"), cache);
    const std::vector<std::string> late =
        fetchArguments(server, folder.path("late.txt"), cache, {"--from", "2010-01-01", "--to", "2013-01-01"});
    ASSERT_EQ(runFetch(early).status, 0);
    // The early run's entries as if used an hour ago.
    for (const auto& entry : std::filesystem::directory_iterator(cache))
        std::filesystem::last_write_time(entry.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    std::vector<std::string> small = late;
    small.insert(small.end(), {"--cache-size", "1K"});
    ASSERT_EQ(runFetch(small).status, 0);
    size_t asked = queries(server);
    ASSERT_EQ(runFetch(late).status, 0);
    EXPECT_EQ(queries(server), asked) << "the run's own entries stay";
    ASSERT_EQ(runFetch(early).status, 0);
    EXPECT_GT(queries(server), asked) << "the older entries went";
    // Without --to, from a year ago: the second run within the same hour asks nothing.
    const std::vector<std::string> open = {"--service", server.url(), "-o", folder.path("open.txt"), "--cache", cache,
                                           "--from", "2019-06-01"};
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto hour = [] { return std::chrono::duration_cast<std::chrono::hours>(std::chrono::system_clock::now().time_since_epoch()).count(); };
        const auto before = hour();
        ASSERT_EQ(runFetch(open).status, 0);
        const size_t requests = server.log().size();
        ASSERT_EQ(runFetch(open).status, 0);
        if (hour() != before) continue;  // an hour began between the two runs
        EXPECT_EQ(server.log().size(), requests);
        break;
    }
}

TEST(FetchCacheTest, AnOpenEndIsTheNextWholeMinuteOrHour) {
    const int64_t day = hundredthsPerDay;
    EXPECT_EQ(openEnd(100 * day + 6001, 100 * day), 100 * day + 12000);
    EXPECT_EQ(openEnd(100 * day + 6000, 100 * day), 100 * day + 12000);
    EXPECT_EQ(openEnd(100 * day + 360001, 90 * day), 100 * day + 720000);
    EXPECT_EQ(openEnd(100 * day, 99 * day), 100 * day + 6000) << "a day exactly: the minute";
}

// A cache that cannot be written ends the run before any request, status 3, naming the cache.
TEST(FetchCacheTest, ACacheThatCannotBeWrittenIsNamed) {
    ScratchFolder folder;
    FdsnServer server(folder, {synthetic[0], synthetic[1], "--limit", "300"});
    ASSERT_TRUE(server.started());
    std::filesystem::create_symlink(folder.path("nowhere"), folder.path("dangling"));
    folder.write("file", "");
    const struct {
        std::string cache;
        std::string message;
    } rows[] = {
        {folder.path("dangling"), folder.path("dangling") + ": cannot make the cache folder: a symbolic link to nothing; "
                                                            "name another with --cache"},
        {folder.path("file/cache"),
         folder.path("file") + ": not a folder, so the cache cannot be kept there; name another with --cache"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cache);
        const ToolRun run = runFetch(fetchArguments(server, folder.path("quakes.txt"), row.cache));
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, "tremvis-import: " + row.message + "\n");
    }
    EXPECT_TRUE(server.log().empty());
}

// An http service that moves to https is followed there (its certificate checked); https
// never goes down to http.
TEST(FetchCacheTest, FollowsARedirectUpToHttpsOnly) {
    ScratchFolder folder;
    const std::string certificate = folder.path("server.pem");
    const std::string key = folder.path("server.key");
    ASSERT_EQ(runToEnd({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate})
                  .status,
              0);
    FdsnServer secure(folder, {synthetic[0], synthetic[1], "--limit", "300", "--tls", certificate, key}, "secure");
    ASSERT_TRUE(secure.started());
    const std::string base = secure.url("https").substr(0, secure.url("https").find("/fdsnws"));
    FdsnServer moved(folder, {synthetic[0], synthetic[1], "--redirect-to", base}, "moved");
    ASSERT_TRUE(moved.started());
    std::vector<std::string> arguments = fetchArguments(moved, folder.path("quakes.txt"), folder.path("cache"));
    arguments.insert(arguments.end(), {"--ca-file", certificate});
    const ToolRun run = runFetch(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readFile(folder.path("quakes.txt")) == referenceFile(folder));
    FdsnServer down(folder, {synthetic[0], synthetic[1], "--tls", certificate, key, "--redirect-to",
                             moved.url().substr(0, moved.url().find("/fdsnws"))}, "down");
    ASSERT_TRUE(down.started());
    arguments = fetchArguments(down, folder.path("down.txt"), folder.path("cache"));
    arguments[1] = down.url("https");
    arguments.insert(arguments.end(), {"--ca-file", certificate});
    const ToolRun refused = runFetch(arguments);
    EXPECT_EQ(refused.status, 5);
    EXPECT_NE(refused.err.find("a redirect the fetch does not follow"), std::string::npos) << refused.err;
}

// The magnitudes and depths asked are checked as the box and the times are: a service that
// ignores them gives the file of one that does not.
TEST(FetchCacheTest, ChecksTheMagnitudesAndDepthsTheServiceWasAskedFor) {
    ScratchFolder folder;
    FdsnServer honest(folder, {synthetic[0], synthetic[1], "--limit", "300"}, "honest");
    FdsnServer careless(folder, {synthetic[0], synthetic[1], "--limit", "300", "--fault", "ignore-filters"}, "careless");
    ASSERT_TRUE(honest.started() && careless.started());
    const std::vector<std::string> limits = {"--min-magnitude", "5", "--max-magnitude", "7", "--min-depth", "10",
                                             "--max-depth", "100"};
    std::vector<std::string> arguments = fetchArguments(honest, folder.path("honest.txt"), folder.path("honest-cache"));
    arguments.insert(arguments.end(), limits.begin(), limits.end());
    ASSERT_EQ(runFetch(arguments).status, 0);
    arguments = fetchArguments(careless, folder.path("careless.txt"), folder.path("careless-cache"));
    arguments.insert(arguments.end(), limits.begin(), limits.end());
    const ToolRun run = runFetch(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readFile(folder.path("careless.txt")) == readFile(folder.path("honest.txt")));
    EXPECT_NE(run.out.find(" outside the magnitudes or depths asked)"), std::string::npos) << run.out;
}

// On a terminal the bar never moves back, and while a busy service makes the fetch wait it
// says for how long and why.
TEST(FetchCacheTest, TheProgressBarSaysWhyItWaits) {
    ScratchFolder folder;
    FdsnServer server(folder, {synthetic[0], synthetic[1], "--limit", "300", "--fault", "busy:3", "--retry-after", "100"});
    ASSERT_TRUE(server.started());
    // A terminal of its own, 200 columns wide: python's pty runs the fetch on one and copies
    // what it shows.
    const char* const onTerminal =
        "import fcntl, os, pty, struct, sys, termios\n"
        "pid, fd = pty.fork()\n"
        "if pid == 0:\n"
        "    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack('HHHH', 50, 200, 0, 0))\n"
        "    os.execvp(sys.argv[1], sys.argv[1:])\n"
        "while True:\n"
        "    try:\n"
        "        data = os.read(fd, 65536)\n"
        "    except OSError:\n"
        "        break\n"
        "    if not data:\n"
        "        break\n"
        "    sys.stdout.buffer.write(data)\n"
        "sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))\n";
    std::vector<std::string> command = {"/usr/bin/python3", "-c", onTerminal, "env", shortWaits, TREMVIS_IMPORT_BINARY,
                                        "fetch"};
    const std::vector<std::string> arguments = fetchArguments(server, folder.path("quakes.txt"), folder.path("cache"));
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ToolRun run = runToEnd(command, "", std::chrono::seconds(60));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("asking again in 0:01 (HTTP 503: The service is busy, try again later.)"), std::string::npos)
        << run.out;
    size_t filled = 0;
    for (size_t at = run.out.find("\r["); at != std::string::npos; at = run.out.find("\r[", at + 1)) {
        const size_t bar = run.out.find(']', at);
        const size_t now = static_cast<size_t>(std::count(run.out.begin() + static_cast<std::ptrdiff_t>(at),
                                                          run.out.begin() + static_cast<std::ptrdiff_t>(bar), '#'));
        EXPECT_GE(now, filled) << run.out.substr(at, 100);
        filled = now;
    }
    EXPECT_GT(filled, 0u);
}

}  // namespace
