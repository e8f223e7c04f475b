// Start-up: the command line, a failed load, the start values and the day step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SharedState.h"
#include "Startup.h"
#include "draw/SceneDrawing.h"
#include "support/ScratchFolder.h"

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { resetSharedState(); }
    void TearDown() override {
        shutDown();
        resetSharedState();
    }

    // Runs start-up with the given arguments after the program name; console gets what it printed.
    bool start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "tremvis");
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(&argument[0]);
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        bool started = startUp(static_cast<int>(arguments.size()), argv.data(), store);
        console = testing::internal::GetCapturedStdout();
        return started;
    }

    std::vector<std::string> filesWithQuakes(const std::string& quakeLines) {
        return {files.write("coast.txt", "h\n1,1\n2,2\n"),
                files.write("quakes.txt", "year,month,day,time,lat,lon,mag,depth\n" + quakeLines),
                files.write("cities.txt", "h\n1,1,Town\n")};
    }

    ScratchFolder files;
    SceneStore store;
    std::string console;
};

TEST_F(StartupTest, FewerThanThreeFilesPrintsTheUsageOnly) {
    const std::string usage =
        "'tremvis' must have two valid filenames as parameters\n"
        "usage: tremvis landscape.txt data.txt cities.txt\n\n";
    for (size_t count = 0; count < 3; ++count) {
        SCOPED_TRACE(count);
        std::vector<std::string> arguments(count, files.write("any.txt", "h\n"));
        EXPECT_FALSE(start(arguments));
        EXPECT_EQ(console, usage);
    }
}

TEST_F(StartupTest, AMissingFileFailsTheStart) {
    std::vector<std::string> arguments = filesWithQuakes("2000,1,1,0,1,1,3,1\n");
    arguments[0] = files.directory() + "/missing.txt";
    EXPECT_FALSE(start(arguments));
    EXPECT_NE(console.find("Could not open the landscape file named \"" + arguments[0] + "\"\n\n"),
              std::string::npos);
    EXPECT_EQ(sceneArrays.quakes, nullptr);
}

TEST_F(StartupTest, ACatalogueWithoutStoredQuakesFailsTheStartWithAMessage) {
    std::vector<std::string> arguments = filesWithQuakes("2000,1,1,0,1,1,0,1\n2000,1,1,0,1,1,-2,1\n");
    EXPECT_FALSE(start(arguments));
    EXPECT_NE(console.find("The earthquake file \"" + arguments[1] +
                           "\" holds no earthquake with a magnitude above 0\n"),
              std::string::npos);
}

TEST_F(StartupTest, SetsTheStartValuesAndShowsTheWholeCatalogue) {
    std::vector<std::string> arguments = filesWithQuakes(
        "1995,3,7,0,1,1,3,10\n1995,3,20,0,1,1,4,20\n1995,4,1,0,1,1,5,30\n1995,4,6,0,1,1,6,40\n");
    arguments.push_back("-extra-argument-for-glut");
    ASSERT_TRUE(start(arguments));

    EXPECT_FLOAT_EQ(viewSettings.zoom, 1.0f);
    EXPECT_FLOAT_EQ(viewSettings.zoomStep, 0.07f);
    EXPECT_FLOAT_EQ(viewSettings.panStep, 0.25f);
    EXPECT_FLOAT_EQ(viewSettings.depthScale, 8.0f);
    EXPECT_FLOAT_EQ(viewSettings.depthScaleStep, 0.3f);
    EXPECT_FLOAT_EQ(viewSettings.dragGain, 0.4f);
    EXPECT_EQ(viewSettings.minMagnitude, 0.0f);
    EXPECT_EQ(viewSettings.rotationX, 0.0f);
    EXPECT_EQ(viewSettings.panX, 0.0f);

    EXPECT_EQ(sceneArrays.quakeCount, 4);
    EXPECT_EQ(sceneArrays.coastPointCount, 2);
    EXPECT_EQ(sceneArrays.cityCount, 1);
    EXPECT_STREQ(sceneArrays.cities[0].name, "Town");
    EXPECT_FLOAT_EQ(sceneArrays.depthDivisor, -50.0f);
    QuakeRecord* storeCopy = store.copyQuakes();
    EXPECT_NE(sceneArrays.quakes, storeCopy) << "start-up owns copies of the store's arrays";
    delete[] storeCopy;

    EXPECT_EQ(timeWindow.playState, PlayState::Stopped);
    EXPECT_EQ(timeWindow.firstIndex, 0);
    EXPECT_EQ(timeWindow.endIndex, 4) << "the last record is drawn too";
    EXPECT_STREQ(timeWindow.windowStart.text(), "1995/03/07");
    EXPECT_STREQ(timeWindow.windowEnd.text(), "1995/04/06");
    EXPECT_EQ(dateStepDays, 1);
}

TEST_F(StartupTest, DayStepIsTheSpanOver1800ButAtLeastOneDay) {
    struct Case {
        const char* firstDate;
        const char* lastDate;
        int step;
    };
    const Case cases[] = {
        {"2000,1,1", "2000,12,31", 1},   // 364 days
        {"2000,1,1", "2009,11,11", 1},   // 3599 days
        {"2000,1,1", "2009,11,12", 2},   // 3600 days
        {"2000,1,1", "2100,1,1", 20},    // 36500 days
        {"2009,11,12", "2000,1,1", 1},   // last before first: -3600 days
        {"2000,6,1", "2000,6,1", 1},
        // Spans past the 32-bit range of days keep the rule: 730,000,733,650 / 1800.
        {"-2000000000,1,1", "2010,1,1", 405555963},
        {"-2147483648,1,1", "2147483647,12,31", 870923923},
        {"2147483647,1,1", "-2147483648,1,1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstDate) + " to " + c.lastDate);
        shutDown();
        resetSharedState();
        SceneStore fresh;
        std::vector<std::string> arguments = filesWithQuakes(std::string(c.firstDate) + ",0,1,1,3,1\n" +
                                                             c.lastDate + ",0,1,1,3,1\n");
        std::vector<char*> argv = {const_cast<char*>("tremvis"), &arguments[0][0], &arguments[1][0],
                                   &arguments[2][0], nullptr};
        testing::internal::CaptureStdout();
        ASSERT_TRUE(startUp(4, argv.data(), fresh));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(dateStepDays, c.step);
    }
}

// The divisor is minus the magnitude of the sum of the depth extremes, so the deepest
// quake draws lowest even when heights above sea level (negative depths) outweigh it.
TEST_F(StartupTest, DeeperQuakesDrawLowerWhateverTheSignOfTheDepthSum) {
    struct Case {
        const char* name;
        float shallowest;
        float deepest;
        float divisor;
    };
    const Case cases[] = {
        {"all below sea level", 10.0f, 40.0f, -50.0f},
        {"a larger height above sea level than the deepest depth", -5.0f, 3.0f, -2.0f},
        {"all above sea level", -9.0f, -1.0f, -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shutDown();
        resetSharedState();
        SceneStore fresh;
        std::vector<std::string> arguments = filesWithQuakes("2000,1,1,0,1,1,3," + std::to_string(c.shallowest) +
                                                             "\n2000,1,2,0,1,1,3," + std::to_string(c.deepest) + "\n");
        std::vector<char*> argv = {const_cast<char*>("tremvis"), &arguments[0][0], &arguments[1][0],
                                   &arguments[2][0], nullptr};
        testing::internal::CaptureStdout();
        ASSERT_TRUE(startUp(4, argv.data(), fresh));
        testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(sceneArrays.depthDivisor, c.divisor);
        const float scale = viewSettings.depthScale;
        EXPECT_LT(quakeHeight(sceneArrays.quakes[1].position.depth, scale, sceneArrays.depthDivisor),
                  quakeHeight(sceneArrays.quakes[0].position.depth, scale, sceneArrays.depthDivisor));
    }
}

TEST(DepthDivisorFor, ASpanOfZeroKeepsEveryCrossInTheMapPlane) {
    for (float span : {0.0f, -0.0f}) {
        SCOPED_TRACE(span);
        EXPECT_EQ(quakeHeight(-10.0f, 8.0f, depthDivisorFor(span)), 0.0f);
        EXPECT_EQ(quakeHeight(10.0f, 8.0f, depthDivisorFor(span)), 0.0f);
    }
}

}  // namespace

// The options shared with the movie come out of argv wherever they stand after the files;
// everything else stays for GLUT in its order; the files themselves are never taken. A
// refusal is one console line.
TEST(SharedOptions, AreTakenOutAndTheRestLeftForGlut) {
    // An argv over its own words, as main receives it.
    struct Arguments {
        explicit Arguments(std::vector<std::string> given) : words(std::move(given)) {
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            argc = static_cast<int>(words.size());
        }
        std::vector<std::string> words;
        std::vector<char*> argv;
        int argc;
    };
    Arguments arguments({"tremvis", "--legend", "q.txt", "c.txt", "-display", ":5", "--colour-by", "age",
                         "--tail-days", "30", "-geometry", "+1+2", "--labels-on-top", "--depth-range=0,25",
                         "--biggest-on-top", "--cumulative"});
    SharedChoices choices;
    ASSERT_TRUE(takeSharedOptions(arguments.argc, arguments.argv.data(), choices));
    std::vector<std::string> left(arguments.argv.begin(), arguments.argv.begin() + arguments.argc);
    EXPECT_EQ(left, (std::vector<std::string>{"tremvis", "--legend", "q.txt", "c.txt", "-display", ":5", "-geometry",
                                              "+1+2"}));
    EXPECT_EQ(arguments.argv[static_cast<size_t>(arguments.argc)], nullptr);
    EXPECT_FALSE(choices.legend);  // argv[1] is a file name, whatever it reads
    const SceneLooks& looks = choices.looks;
    EXPECT_EQ(looks.colourBy, ColourBy::age);
    EXPECT_EQ(looks.tailDays, 30);
    EXPECT_TRUE(looks.labelsOnTop && looks.biggestOnTop && looks.cumulative && choices.depthRangeGiven);
    EXPECT_FLOAT_EQ(looks.deepKm, 25.0f);

    Arguments refused({"tremvis", "a", "b", "c", "--tail-days", "3x"});
    SharedChoices ignored;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(takeSharedOptions(refused.argc, refused.argv.data(), ignored));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "tremvis: option --tail-days: expected a number of days from 0 to 36500, found \"3x\"\n");
}
