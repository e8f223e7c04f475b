// The real tremvis on hostile input files: garbage, NULs, huge lines, lines of
// commas, impossible dates and numbers, flat depths, a million empty lines, paths
// that are not readable files. Each case either shows the four windows and ends
// with status 0 on Esc, or ends by itself with status 255 and a line that says
// why; never a crash, a hang or a sanitizer report (the same test runs the
// sanitizer build of the program when that is the one built).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "e2e/support/TremvisProcess.h"
#include "support/ScratchFolder.h"

namespace {

const std::string quakeHeader = "year,month,day,time,lat,lon,mag,depth\n";
const std::string validLandscape = "lat,lon\n-4,-4\n-4,4\n4,4\n4,-4\n";
const std::string validQuakes = quakeHeader +
                                "2000,1,1,120000.00,2,-2,8,10\n"
                                "2000,1,2,120000.00,-2,2,3,30\n";
const std::string validCities = "lat,lon,name\n0,0,Middle\n";

// Bytes of every value, line feeds and commas among them, the same on every run.
std::string garbage(unsigned seed, size_t size) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(byte(random));
    return bytes;
}

std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

constexpr size_t tenMegabytes = 10 * 1024 * 1024;

enum class Outcome {
    windows,  // the four windows show; Esc ends the program with status 0
    refusal,  // the program ends by itself with status 255
};

// The three paths to start the program with, and a line it must print.
struct ProgramStart {
    std::string landscape;
    std::string quakes;
    std::string cities;
    std::string expectedLine;  // empty: none in particular
};

struct HostileCase {
    const char* name;
    Outcome outcome;
    std::function<ProgramStart(ScratchFolder&)> prepare;
};

void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.name; }

ProgramStart withFiles(ScratchFolder& files, const std::string& landscape, const std::string& quakes, const std::string& cities,
              const std::string& expectedLine = "") {
    return ProgramStart{files.write("landscape.txt", landscape), files.write("quakes.txt", quakes),
               files.write("cities.txt", cities), expectedLine};
}

// Valid files but one, which is path, named where file says; the program must say it
// could not open that one.
ProgramStart withPathNotAFile(ScratchFolder& files, std::string ProgramStart::*file, const std::string& path) {
    ProgramStart run = withFiles(files, validLandscape, validQuakes, validCities);
    run.*file = path;
    const char* kind = file == &ProgramStart::landscape ? "landscape file"
                       : file == &ProgramStart::quakes  ? "earthquake data file"
                                                        : "cities file";
    run.expectedLine = std::string("Could not open the ") + kind + " named \"" + path + "\"";
    return run;
}

const HostileCase hostileCases[] = {
    {"GarbageLandscapeAndCities", Outcome::windows,
     [](ScratchFolder& files) { return withFiles(files, garbage(1, 1 << 18), validQuakes, garbage(2, 1 << 18)); }},
    {"GarbageQuakes", Outcome::refusal,
     [](ScratchFolder& files) {
         ProgramStart run = withFiles(files, validLandscape, garbage(3, 1 << 18), validCities);
         run.expectedLine = "The earthquake file \"" + run.quakes + "\" holds no earthquake with a magnitude above 0";
         return run;
     }},
    {"NulInLines", Outcome::windows,
     [](ScratchFolder& files) {
         using namespace std::string_literals;
         return withFiles(files, "lat,lon\n-4\0,-4\n-4,4\n4,4\n"s,
                          validQuakes + "2000,1,3,120000.00,2\0,-2,8,10\n"s, "lat,lon,name\n0,0,Mid\0dle\n"s,
                          "Skipped 1 line of the earthquake file (first: line 4)");
     }},
    {"TenMegabyteLines", Outcome::windows,
     [](ScratchFolder& files) {
         return withFiles(files, "lat,lon\n-4,-4\n" + std::string(tenMegabytes, 'x') + "\n4,4\n4,-4\n",
                          validQuakes + repeated("7,", tenMegabytes / 2) + "\n",
                          "lat,lon,name\n1,1," + std::string(tenMegabytes, 'n') + "\n" + "0,0,Middle\n",
                          "Skipped 1 line of the landscape file (first: line 3)");
     }},
    {"OnlyCommasInLandscapeAndCities", Outcome::windows,
     [](ScratchFolder& files) {
         return withFiles(files, repeated(",,,,,,,,\n", 1000), validQuakes, repeated(",,,,,,,,\n", 1000),
                          "Skipped 999 lines of the landscape file (first: line 2)");
     }},
    {"OnlyCommasInQuakes", Outcome::refusal,
     [](ScratchFolder& files) {
         return withFiles(files, validLandscape, repeated(",,,,,,,,\n", 1000), validCities,
                          "Skipped 999 lines of the earthquake file (first: line 2)");
     }},
    {"MonthsOf13AndMinus5", Outcome::windows,
     [](ScratchFolder& files) {
         return withFiles(files, validLandscape,
                          validQuakes + "2000,13,1,120000.00,1,1,5,10\n2000,-5,1,120000.00,1,1,5,10\n", validCities,
                          "Skipped 2 lines of the earthquake file (first: line 4)");
     }},
    {"YearOf99999", Outcome::windows,
     [](ScratchFolder& files) {
         return withFiles(files, validLandscape,
                          quakeHeader + "2000,1,1,120000.00,2,-2,8,10\n99999,12,31,120000.00,-2,2,3,30\n", validCities);
     }},
    {"MagnitudesOf1e39AndNan", Outcome::windows,
     [](ScratchFolder& files) {
         return withFiles(files, validLandscape,
                          validQuakes + "2000,1,3,120000.00,1,1,1e39,10\n2000,1,4,120000.00,1,1,nan,10\n", validCities,
                          "Skipped 2 lines of the earthquake file (first: line 4)");
     }},
    {"DepthsAllZero", Outcome::windows,
     [](ScratchFolder& files) {
         return withFiles(files, validLandscape,
                          quakeHeader + "2000,1,1,120000.00,2,-2,8,0\n2000,1,2,120000.00,-2,2,3,0\n", validCities);
     }},
    {"AMillionEmptyLines", Outcome::windows,
     [](ScratchFolder& files) {
         const std::string empty(1000000, '\n');
         return withFiles(files, "lat,lon\n" + empty + "-4,-4\n4,4\n4,-4\n", quakeHeader + empty + validQuakes.substr(quakeHeader.size()),
                          "lat,lon,name\n" + empty + "0,0,Middle\n");
     }},
    {"ADirectoryAsTheQuakeFile", Outcome::refusal,
     [](ScratchFolder& files) { return withPathNotAFile(files, &ProgramStart::quakes, files.directory()); }},
    // The process's own memory opens but refuses to be read from its start, for
    // root too: a file that cannot be read, whoever runs the test.
    {"ALandscapeFileThatCannotBeRead", Outcome::refusal,
     [](ScratchFolder& files) { return withPathNotAFile(files, &ProgramStart::landscape, "/proc/self/mem"); }},
    // A device never ends (/dev/zero) or is no file of records at all: refused
    // before a single byte is read, whichever of the three it is.
    {"ZeroDeviceAsTheLandscapeFile", Outcome::refusal,
     [](ScratchFolder& files) { return withPathNotAFile(files, &ProgramStart::landscape, "/dev/zero"); }},
    {"ZeroDeviceAsTheQuakeFile", Outcome::refusal,
     [](ScratchFolder& files) { return withPathNotAFile(files, &ProgramStart::quakes, "/dev/zero"); }},
    {"NullDeviceAsTheCitiesFile", Outcome::refusal,
     [](ScratchFolder& files) { return withPathNotAFile(files, &ProgramStart::cities, "/dev/null"); }},
    {"ACitiesFileWithoutReadPermission", Outcome::refusal,
     [](ScratchFolder& files) {
         ProgramStart run = withFiles(files, validLandscape, validQuakes, validCities);
         chmod(run.cities.c_str(), 0);
         run.expectedLine = "Could not open the cities file named \"" + run.cities + "\"";
         return run;
     }},
};

bool hasLine(const std::string& output, const std::string& line) {
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

class HostileInputE2eTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputE2eTest, ShowsTheWindowsOrRefusesCleanly) {
    const HostileCase& hostile = GetParam();
    // Root reads files whatever their permissions through two capabilities; without them
    // in the bounding set, the viewer this process starts has them not either, and meets
    // the permissions as any user does.
    if (std::string(hostile.name) == "ACitiesFileWithoutReadPermission" && geteuid() == 0) {
        ASSERT_EQ(prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0), 0) << "cannot run as root without CAP_SETPCAP";
        ASSERT_EQ(prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0), 0);
    }
    ScratchFolder files;
    const ProgramStart run = hostile.prepare(files);
    TremvisProcess tremvis({run.landscape, run.quakes, run.cities});

    if (hostile.outcome == Outcome::windows) {
        ASSERT_TRUE(tremvis.waitForWindows(std::chrono::seconds(60)))
            << "output:\n" << tremvis.output() << "\nerrors:\n" << tremvis.errorOutput();
        ASSERT_TRUE(sendKey(tremvis.windows().main, "Escape"));
        EXPECT_EQ(tremvis.waitForExit(std::chrono::seconds(20)), 0);
        EXPECT_TRUE(hasLine(tremvis.output(), "Exiting...")) << tremvis.output();
    } else {
        EXPECT_EQ(tremvis.waitForExit(std::chrono::seconds(60)), 255) << tremvis.output();
    }
    if (!run.expectedLine.empty()) {
        EXPECT_TRUE(hasLine(tremvis.output(), run.expectedLine))
            << "expected the line: " << run.expectedLine << "\noutput:\n" << tremvis.output();
    }
    const std::string errors = tremvis.errorOutput();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
        EXPECT_EQ(errors.find(report), std::string::npos) << errors;
    }
}

// A FIFO is read as the file it stands for: the viewer waits for the writer
// and takes what it writes, as a shell's <(...) hands it over.
TEST(HostileInputFifoE2eTest, ReadsAFifoAsAFile) {
    ScratchFolder files;
    const ProgramStart run = withFiles(files, validLandscape, validQuakes, validCities);
    const std::string fifo = files.path("quakes.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        std::ofstream out(fifo);
        out << validQuakes;
    });
    TremvisProcess tremvis({run.landscape, fifo, run.cities});
    const bool shown = tremvis.waitForWindows(std::chrono::seconds(60));
    // Should the viewer never have opened the FIFO, a reader of our own lets the writer finish.
    const int release = shown ? -1 : open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (release >= 0) close(release);
    ASSERT_TRUE(shown) << "output:\n" << tremvis.output() << "\nerrors:\n" << tremvis.errorOutput();
    ASSERT_TRUE(sendKey(tremvis.windows().main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(std::chrono::seconds(20)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileInputE2eTest, ::testing::ValuesIn(hostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
