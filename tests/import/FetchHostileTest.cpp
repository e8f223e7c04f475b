// tremvis-import fetch against services written to misbehave (tests/import/fdsn-server on
// 127.0.0.1): lying numbers, answers without end, too large or broken, stalls, strange
// documents. Each run ends by itself, within a bound of requests and time, with the file an
// honest service gives or one line that says what the service did.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "FetchTestSupport.h"
#include "ImportTestSupport.h"

namespace {

// A day of the synthetic catalogue: a query answered by a service that floods it splits
// down to less than a second in some 17 halvings.
const std::vector<std::string> oneDay = {"--from", "2001-06-01", "--to", "2001-06-01"};

struct HostileService {
    const char* name;
    std::vector<std::string> server;  // after the synthetic catalogue and --limit 300
    std::vector<std::string> fetch;   // after the service, the output and the cache
    std::vector<std::string> span;
    int status;
    const char* message;  // for a status other than 0; with 0 the file is an honest service's
    size_t maxRequests;   // the server's log lines, at most
    int maxSeconds;
};

void PrintTo(const HostileService& row, std::ostream* out) { *out << row.name; }

class FetchHostileTest : public ::testing::TestWithParam<HostileService> {};

TEST_P(FetchHostileTest, EndsWithinItsBoundsWithTheFileOrOneClearLine) {
    const HostileService& row = GetParam();
    ScratchFolder folder;
    const std::string reference = row.status == 0 ? referenceFile(folder, row.span) : std::string();
    std::vector<std::string> serverArguments = {synthetic[0], synthetic[1], "--limit", "300"};
    serverArguments.insert(serverArguments.end(), row.server.begin(), row.server.end());
    FdsnServer server(folder, serverArguments);
    ASSERT_TRUE(server.started());
    const std::string output = folder.write("quakes.txt", "older file\n");
    std::vector<std::string> arguments = {"--service", server.url(), "-o", output, "--cache", folder.path("cache")};
    arguments.insert(arguments.end(), row.fetch.begin(), row.fetch.end());
    arguments.insert(arguments.end(), row.span.begin(), row.span.end());
    const auto started = std::chrono::steady_clock::now();
    const ToolRun run = runFetch(arguments);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    EXPECT_LE(seconds.count(), row.maxSeconds);
    EXPECT_LE(server.log().size(), row.maxRequests);
    EXPECT_EQ(run.status, row.status) << run.err;
    if (row.status == 0) {
        EXPECT_TRUE(readFile(output) == reference) << "the file differs from an honest service's";
        // At most ten requests for each query answered, tries included, and a count.
        const size_t at = run.out.find("(fetched ");
        ASSERT_NE(at, std::string::npos) << run.out;
        EXPECT_LE(server.log().size(), 10 * std::stoul(run.out.substr(at + 9)) + 1) << run.out;
        return;
    }
    EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(readFile(output) == "older file\n");
}

INSTANTIATE_TEST_SUITE_P(
    Services, FetchHostileTest,
    ::testing::Values(
        // A count of a million million events is split into 64 pieces, not 5e10.
        HostileService{"ALyingCount", {"--fault", "count-lie:1000000000000"}, {"--limit", "300"}, faultSpan, 0, "", 130,
                       60},
        HostileService{"ALyingRefusal", {"--fault", "refuse-lie:1000000000000"}, {}, faultSpan, 0, "", 200, 60},
        HostileService{"MaxAllowedOne", {"--count-json", "--limit", "1"}, {"--limit", "5"},
                       {"--from", "2000-01-01", "--to", "2000-01-03"}, 0, "", 300, 60},
        HostileService{"ALimitOfOne", {"--limit", "1"}, {"--limit", "1"}, {"--from", "2000-01-01", "--to", "2000-01-03"},
                       0, "", 300, 60},
        // However short the span, more events than the limit: split to a second, then the end.
        HostileService{"RefusedHoweverShort", {"--fault", "refuse-always:1000000"}, {}, faultSpan, 5,
                       "still holds more than the service's limit of 300 events in less than a second", 40, 60},
        // Answers of exactly the limit however short the span: split to a second, bounded by --max-requests.
        HostileService{"CutAtTheLimitHoweverShort", {"--fault", "flood:1000"}, {"--limit", "1000", "--max-requests", "60"},
                       oneDay, 5, ": gave up after 60 requests with segments still to fetch", 61, 60},
        HostileService{"TooManyRequests", {"--fault", "count-lie:1000000000000"}, {"--limit", "300", "--max-requests", "20"},
                       faultSpan, 5, ": gave up after 20 requests with segments still to fetch; --max-requests raises the bound",
                       21, 60},
        // Every answer too large: split down to a second, then the end. The pieces asked
        // at once while the first reaches a second are in the log too, and how many
        // there are depends on the order the answers come in (62 seen once).
        HostileService{"BlankLinesWithoutEnd", {"--fault", "blank-lines:3"}, {}, oneDay, 5,
                       "is still too large in less than a second: the answer holds more than 1000000 lines", 90, 90},
        HostileService{"AGzipBomb", {"--fault", "gzip-bomb"}, {}, oneDay, 5,
                       "is still too large in less than a second: the answer holds more than 1000000 lines", 90, 90},
        // Stalls: given up after the stall timeout and asked again.
        HostileService{"TrickleTwice", {"--fault", "trickle:2"}, {"--stall-timeout", "1"}, faultSpan, 0, "", 40, 60},
        HostileService{"NoHeadersTwice", {"--fault", "no-headers:2"}, {"--stall-timeout", "1"}, faultSpan, 0, "", 40, 60},
        HostileService{"EndlessChunksTwice", {"--fault", "endless:2"}, {"--stall-timeout", "1"}, faultSpan, 0, "", 40, 60},
        HostileService{"AlwaysATrickle", {"--fault", "trickle"}, {"--stall-timeout", "1"}, faultSpan, 5,
                       "failed 5 times: Operation too slow", 12, 40},
        // Strange documents in clear words.
        HostileService{"AQuakeMlErrorDocument", {"--fault", "quakeml-error"}, {}, faultSpan, 5,
                       "failed 5 times: the service answered with QuakeML that holds no events but says: Error 500: "
                       "the database is not available",
                       12, 30},
        HostileService{"AnXmlErrorPage", {"--fault", "xml-error"}, {}, faultSpan, 5,
                       "failed 5 times: the service answered with an XML document that is not QuakeML (<error>): 500 "
                       "Database unavailable",
                       12, 30},
        HostileService{"AnXmlErrorPageOnce", {"--fault", "xml-error:1"}, {}, faultSpan, 0, "", 40, 30},
        HostileService{"AHugeHeader", {"--fault", "big-header"}, {}, faultSpan, 5,
                       "failed: the service's answer has a header line longer than libcurl takes (100 KiB)", 12, 30}));

// A count or a refusal of a million million events, and an answer of three million blank
// lines, hold the fetch to the memory of one answer: each run keeps within 256 MB of address
// space, which a plan of thousands of millions of segments, or a vector sized by the lines,
// would not.
TEST(FetchHostileMemoryTest, LyingNumbersTakeNoMoreMemoryThanAnAnswer) {
    for (const char* fault : {"count-lie:1000000000000", "refuse-lie:1000000000000", "blank-lines:3"}) {
        SCOPED_TRACE(fault);
        ScratchFolder folder;
        FdsnServer server(folder, {synthetic[0], synthetic[1], "--limit", "300", "--fault", fault});
        ASSERT_TRUE(server.started());
        std::vector<std::string> arguments = {"fetch", "--service", server.url(), "-o", folder.path("quakes.txt"),
                                              "--cache", folder.path("cache"), "--limit", "300", "--from", "2000-01-01", "--to",
                                              std::string(fault).rfind("blank", 0) == 0 ? "2000-01-01" : "2003-01-01"};
        const ToolRun run = runImportToolUnderMemoryLimit(arguments, memoryCap(size_t{256} << 20));
        if (std::string(fault).rfind("blank", 0) == 0) {
            EXPECT_EQ(run.status, 5) << run.err;
            EXPECT_NE(run.err.find("the answer holds more than 1000000 lines"), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
        }
    }
}

}  // namespace
