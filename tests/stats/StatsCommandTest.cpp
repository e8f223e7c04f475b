// tremvis-stats as a program: its report of nothing and of one quake, what reaches it
// through standard input, and one line and a status for each wrong command or file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScratchFolder.h"
#include "support/ToolRun.h"

namespace {

const char* const header = "year,month,day,time,latitude,longitude,magnitude,depth\n";

ToolRun stats(const std::vector<std::string>& arguments, const std::string& input = "") {
    return runProgram(TREMVIS_STATS_BINARY, arguments, input);
}

TEST(StatsCommand, NothingAndOneQuakeSayWhatCannotBeComputed) {
    const std::string one = std::string(header) + "1992,06,28,115734.13,34.2000,-116.4370,7.30,1.00\n";
    const ToolRun empty = stats({"-", "--json"}, header);
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_NE(empty.out.find("\"count\":0,\"first\":null,\"last\":null,\"span_days\":null"), std::string::npos)
        << empty.out;
    EXPECT_NE(empty.out.find("\"mc\":null"), std::string::npos);
    EXPECT_NE(empty.out.find("\"bins\":[]"), std::string::npos);

    const ToolRun single = stats({"-", "--json"}, one);
    ASSERT_EQ(single.status, 0) << single.err;
    for (const char* part : {"\"count\":1,\"first\":\"1992-06-28T11:57:34.13\",\"last\":\"1992-06-28T11:57:34.13\"",
                             "\"rate_per_year\":null", "\"mc\":7.5", "\"count_from_mc\":0", "\"b\":null",
                             "{\"magnitude\":7.3,\"count\":1,\"cumulative\":1}"}) {
        EXPECT_NE(single.out.find(part), std::string::npos) << part << " in " << single.out;
    }

    const ToolRun text = stats({"-"}, one);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("largest   M7.30  1992-06-28 11:57:34.13  34.2000, -116.4370  1.00 km"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("b         none: fewer than two quakes of Mc and above"), std::string::npos);
}

TEST(StatsCommand, SkippedLinesAreCountedOnStandardError) {
    const std::string input = std::string(header) + "1992,06,28,115734.13,34.2,-116.4,7.30,1.00\n" +
                              "1992,13,28,115734.13,34.2,-116.4,3.00,1.00\n1992,06\n";
    const ToolRun run = stats({"-"}, input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "tremvis-stats: -: skipped 2 unreadable lines (first: line 3)\n");
    EXPECT_NE(run.out.find("quakes    1\n"), std::string::npos);
}

TEST(StatsCommand, WrongCommandsAndFilesGetOneLine) {
    ScratchFolder folder;
    struct Row {
        std::vector<std::string> arguments;
        int status;
        std::string line;
    };
    const std::string missing = folder.path("missing.txt");
    const std::vector<Row> rows = {
        {{}, 2, "tremvis-stats: QUAKES is required; try --help"},
        {{"-", "--from", "1992-02-29"}, 2,
         "tremvis-stats: option --from: expected a date YYYY-MM-DD (the viewer's calendar has no 29 February), "
         "found \"1992-02-29\"; try --help"},
        {{"-", "--from", "1992-07-01", "--to", "1992-06-30"}, 2,
         "tremvis-stats: option --to: 1992-06-30 lies before --from 1992-07-01; try --help"},
        {{"-", "--box", "-116,34,-117,35"}, 2,
         "tremvis-stats: option --box: expected WEST,SOUTH,EAST,NORTH in degrees with west < east (at most 360 "
         "apart) and -90 <= south < north <= 90, found \"-116,34,-117,35\"; try --help"},
        {{"-", "--min-magnitude", "big"}, 2,
         "tremvis-stats: option --min-magnitude: expected a magnitude, found \"big\"; try --help"},
        {{missing}, 3, "tremvis-stats: " + missing + ": No such file or directory"},
        {{folder.directory()}, 3, "tremvis-stats: " + folder.directory() + ": not a file of quakes (a directory or a device)"},
        {{"/dev/zero"}, 3, "tremvis-stats: /dev/zero: not a file of quakes (a directory or a device)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const ToolRun run = stats(row.arguments, header);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, row.line + "\n");
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
