// The command lines of tremvis-import and tremvis-synth: help and the version on standard
// output with status 0, and a wrong command line answered by one line and status 2.
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "support/ToolRun.h"

namespace {

// One run that must succeed: HelpTest starts binary with arguments and looks for expectedStart in
// what it prints. Each help or version request is one row of the table below.
struct Asked {
    const char* name;
    const char* binary;
    std::vector<std::string> arguments;
    const char* expectedStart;  // how standard output begins, or a line it holds
};

// GoogleTest finds this by argument-dependent lookup and shows a row by its name; without it a
// failure would print the struct as raw bytes.
void PrintTo(const Asked& asked, std::ostream* out) { *out << asked.name; }

class HelpTest : public ::testing::TestWithParam<Asked> {};

TEST_P(HelpTest, PrintsOnStandardOutputAndSucceeds) {
    const Asked& asked = GetParam();
    const ToolRun run = runProgram(asked.binary, asked.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // A search rather than a comparison from the start, because rows such as LandscapeHelp name an
    // option described inside the help text.
    EXPECT_NE(run.out.find(asked.expectedStart), std::string::npos) << run.out;
}

// The lambda at the end makes each row's name the last part of its test name, so names must be
// unique within the table and hold no spaces or punctuation. The version rows join TREMVIS_VERSION
// to its neighbours by literal concatenation, which works only while it is a string literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpTest,
    ::testing::Values(
        Asked{"ImportHelp", TREMVIS_IMPORT_BINARY, {"--help"}, "Usage: tremvis-import [OPTIONS] SUBCOMMAND"},
        Asked{"ImportShortHelp", TREMVIS_IMPORT_BINARY, {"-h"}, "Usage: tremvis-import [OPTIONS] SUBCOMMAND"},
        // Help after other words wins over what they lack (here the output).
        Asked{"QuakesHelp", TREMVIS_IMPORT_BINARY, {"quakes", "x", "--help"}, "Usage: tremvis-import quakes"},
        Asked{"LandscapeHelp", TREMVIS_IMPORT_BINARY, {"landscape", "--help"}, "--thin DEGREES"},
        Asked{"CitiesHelp", TREMVIS_IMPORT_BINARY, {"cities", "--help"}, "--largest N"},
        Asked{"RegionHelp", TREMVIS_IMPORT_BINARY, {"region", "--help"}, "--out-dir DIR"},
        Asked{"ImportVersion", TREMVIS_IMPORT_BINARY, {"--version"}, "tremvis-import " TREMVIS_VERSION "\n"},
        Asked{"SynthHelp", TREMVIS_SYNTH_BINARY, {"--help"}, "Usage: tremvis-synth [OPTIONS]"},
        Asked{"SynthVersion", TREMVIS_SYNTH_BINARY, {"--version"}, "tremvis-synth " TREMVIS_VERSION "\n"}),
    [](const ::testing::TestParamInfo<Asked>& info) { return std::string(info.param.name); });

// One command line that must be refused. The test adds the program name and the help hint around
// message, so a row gives only what differs.
struct WrongLine {
    const char* name;
    const char* binary;
    std::vector<std::string> arguments;
    std::string message;  // the whole of standard error without "PROGRAM: " and "; try --help\n"
};

void PrintTo(const WrongLine& wrong, std::ostream* out) { *out << wrong.name; }

class WrongCommandLineTest : public ::testing::TestWithParam<WrongLine> {};

TEST_P(WrongCommandLineTest, SaysWhatIsWrongInOneLine) {
    const WrongLine& wrong = GetParam();
    // Each row gets its own folder, so whatever names() finds at the end comes from this run.
    ScratchFolder folder;
    // Only a word that is exactly OUT is replaced. The value of -o and that of --out-dir become
    // the same path, so the last check covers output files and output folders alike.
    std::vector<std::string> arguments;
    // "OUT" stands for a file in the scratch folder, which must not appear.
    for (const std::string& word : wrong.arguments) arguments.push_back(word == "OUT" ? folder.path("out.txt") : word);
    const ToolRun run = runProgram(wrong.binary, arguments);
    // One side must be a std::string: two plain character pointers would be compared by address,
    // not by text.
    const std::string program = std::string(wrong.binary) == TREMVIS_SYNTH_BINARY ? "tremvis-synth" : "tremvis-import";
    EXPECT_EQ(run.status, 2);
    // Equality, not a search, so a second line or a usage text after the message fails the row.
    EXPECT_EQ(run.err, program + ": " + wrong.message + "; try --help\n");
    EXPECT_EQ(run.out, "");
    // Even an empty output file left behind by a refused command line fails here.
    EXPECT_TRUE(folder.names().empty());
}

const char* const importer = TREMVIS_IMPORT_BINARY;
const char* const synth = TREMVIS_SYNTH_BINARY;
// A std::string so that RegionInput can join it with + to the quoted text around it.
const std::string usgs = std::string(TREMVIS_FIXTURES_DIR) + "/import/usgs-week.csv";

// Rows about a bad value fill in the other required words, so that the expected message is the one
// reported. In BadBox west -113 is not below east -125, while 31 < 43 holds, so only the first
// condition fails. Its value and the -3 of SynthBadCount start with a hyphen and must still be
// read as values, not as options. UnknownOption expects the name alone, without =1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongCommandLineTest,
    ::testing::Values(
        WrongLine{"Nothing", importer, {}, "no conversion named"},
        WrongLine{"UnknownKind", importer, {"faults", "x", "-o", "OUT"},
                  "unknown conversion \"faults\": expected quakes, landscape, cities, region or fetch"},
        WrongLine{"NoInput", importer, {"quakes", "-o", "OUT"}, "no input file given"},
        WrongLine{"NoOutput", importer, {"quakes", usgs}, "no output file given (-o OUTPUT)"},
        WrongLine{"OutputWithoutValue", importer, {"quakes", usgs, "-o"}, "option --output needs a value"},
        WrongLine{"BadBox", importer, {"quakes", usgs, "-o", "OUT", "--box", "-113,31,-125,43"},
                  "option --box: expected WEST,SOUTH,EAST,NORTH in degrees with west < east (at most 360 apart) and "
                  "-90 <= south < north <= 90, found \"-113,31,-125,43\""},
        WrongLine{"OptionOfAnotherKind", importer, {"quakes", usgs, "-o", "OUT", "--largest", "3"},
                  "option --largest does not apply to quakes"},
        WrongLine{"UnknownOption", importer, {"cities", usgs, "-o", "OUT", "--bogus=1"}, "unknown option --bogus"},
        WrongLine{"TwoCityLists", importer, {"cities", "a.json", "b.json", "-o", "OUT"},
                  "more than one input file: \"a.json\" and \"b.json\""},
        WrongLine{"BadFormat", importer, {"landscape", usgs, "-o", "OUT", "--format", "shapefile"},
                  "option --format: expected geojson or topojson, found \"shapefile\""},
        WrongLine{"TimesReversed", importer, {"quakes", usgs, "-o", "OUT", "--from", "2018-02-07", "--to", "2018-02-01"},
                  "--from must lie before --to"},
        WrongLine{"RegionNoBox", importer, {"region", "--out-dir", "OUT"}, "no box given (--box W,S,E,N)"},
        WrongLine{"RegionNoFolder", importer, {"region", "--box", "6,36,19,48"}, "no output folder given (--out-dir DIR)"},
        WrongLine{"RegionInput", importer, {"region", usgs, "--box", "6,36,19,48", "--out-dir", "OUT"},
                  "unexpected argument \"" + usgs + "\""},
        WrongLine{"RegionLandscapeOption", importer, {"region", "--box", "6,36,19,48", "--out-dir", "OUT", "--thin", "1"},
                  "option --thin does not apply to region"},
        WrongLine{"FolderForQuakes", importer, {"quakes", usgs, "-o", "OUT", "--out-dir", "OUT"},
                  "option --out-dir does not apply to quakes"},
        WrongLine{"SynthNoOutput", synth, {"--count", "5"}, "no output file given (-o FILE)"},
        WrongLine{"SynthBadCount", synth, {"-o", "OUT", "--count", "-3"},
                  "option --count: expected a whole number of 0 or more, found \"-3\""},
        WrongLine{"SynthEmptyMagnitudes", synth, {"-o", "OUT", "--min-magnitude", "3", "--max-magnitude", "2"},
                  "magnitudes must satisfy 0.1 <= minimum < maximum"},
        WrongLine{"SynthExtraWord", synth, {"-o", "OUT", "extra"}, "unexpected argument \"extra\""},
        WrongLine{"SynthUnknownOption", synth, {"-o", "OUT", "--colour", "red"}, "unknown option --colour"}),
    [](const ::testing::TestParamInfo<WrongLine>& info) { return std::string(info.param.name); });

}  // namespace
