// The one parser of the options the viewer and the movie share: what each value gives, the
// one line that refuses it, and the argument lists the viewer hands over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/SharedOptions.h"

namespace {

// Each value of a valued option against what it gives or the refusal's exact line.
TEST(SharedOptions, ValuesAreTakenOrRefusedOnOneLine) {
    struct Case {
        const char* option;
        const char* value;
        const char* refusal;  // empty: taken
    };
    const Case cases[] = {
        {"--colour-by", "depth", ""},
        {"--colour-by", "Depth", "option --colour-by: expected magnitude, depth or age, found \"Depth\""},
        {"--colour-by", "", "option --colour-by: expected magnitude, depth or age, found \"\""},
        {"--tail-days", "0", ""},
        {"--tail-days", "36500", ""},
        {"--tail-days", "36501", "option --tail-days: expected a number of days from 0 to 36500, found \"36501\""},
        {"--tail-days", "-1", "option --tail-days: expected a number of days from 0 to 36500, found \"-1\""},
        {"--tail-days", "3x", "option --tail-days: expected a number of days from 0 to 36500, found \"3x\""},
        {"--depth-range", "-2,30.5", ""},
        {"--depth-range", "30,0", "option --depth-range: expected two depths in km, the shallower first, such as 0,30, "
                                  "found \"30,0\""},
        {"--depth-range", "5,5", "option --depth-range: expected two depths in km, the shallower first, such as 0,30, "
                                 "found \"5,5\""},
        // Depths a float cannot hold, a range only doubles tell apart, a span past the
        // float range and non-numbers: the legend would read nan, inf or 0 0.
        {"--depth-range", "0,1e308", "option --depth-range: expected two depths in km, the shallower first, such as "
                                     "0,30, found \"0,1e308\""},
        {"--depth-range", "1e-300,2e-300", "option --depth-range: expected two depths in km, the shallower first, such "
                                           "as 0,30, found \"1e-300,2e-300\""},
        {"--depth-range", "-3e38,3e38", "option --depth-range: expected two depths in km, the shallower first, such as "
                                        "0,30, found \"-3e38,3e38\""},
        {"--depth-range", "0,inf", "option --depth-range: expected two depths in km, the shallower first, such as "
                                   "0,30, found \"0,inf\""},
        {"--depth-range", "30", "option --depth-range: expected two depths in km, the shallower first, such as 0,30, "
                                "found \"30\""},
        {"--depth-range", "0,30,40", "option --depth-range: expected two depths in km, the shallower first, such as "
                                     "0,30, found \"0,30,40\""},
        {"--window-days", "1", ""},
        {"--window-days", "0", "option --window-days: expected a number of days from 1 to 36500, found \"0\""},
        {"--step-days", "36500", ""},
        {"--step-days", "36501", "option --step-days: expected a number of days from 1 to 36500, found \"36501\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        const SharedOption* option = findSharedOption(c.option);
        ASSERT_NE(option, nullptr);
        SharedChoices choices;
        EXPECT_EQ(takeSharedOption(*option, c.value, choices), c.refusal);
    }
    SharedChoices choices;
    ASSERT_EQ(takeSharedOption(*findSharedOption("--depth-range"), "-2,30.5", choices), "");
    EXPECT_EQ(choices.looks.shallowKm, -2.0f);
    EXPECT_EQ(choices.looks.deepKm, 30.5f);
    EXPECT_TRUE(choices.depthRangeGiven);
}

// Every option of the table is taken by its own name in both forms, and the flags set
// what their names say; a flag given a value, and a value missing at the end, are refused.
TEST(SharedOptions, ArgumentListsTakeEachOptionInBothForms) {
    const auto take = [](std::vector<std::string> words, SharedChoices& choices, std::vector<std::string>& left) {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(words.size());
        const std::string refusal = takeSharedArguments(argc, argv.data(), 1, choices);
        left.assign(argv.begin(), argv.begin() + argc);
        return refusal;
    };
    SharedChoices choices;
    std::vector<std::string> left;
    ASSERT_EQ(take({"tremvis", "--legend", "--biggest-on-top", "-iconic", "--labels-on-top", "--cumulative",
                    "--colour-by=age", "--tail-days", "7", "--depth-range=1,2"},
                   choices, left),
              "");
    EXPECT_EQ(left, (std::vector<std::string>{"tremvis", "-iconic"}));
    EXPECT_TRUE(choices.legend && choices.looks.biggestOnTop && choices.looks.labelsOnTop && choices.looks.cumulative);
    EXPECT_EQ(choices.looks.colourBy, ColourBy::age);
    EXPECT_EQ(choices.looks.tailDays, 7);
    EXPECT_EQ(choices.looks.deepKm, 2.0f);

    // The viewer's own table adds --start, which the movie's does not know.
    std::vector<std::string> viewerWords = {"tremvis", "--start", "1992-06-28", "--timeline", "--window-days=14"};
    std::vector<char*> argv;
    for (std::string& word : viewerWords) argv.push_back(word.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(viewerWords.size());
    SharedChoices viewer;
    ASSERT_EQ(takeSharedArguments(argc, argv.data(), 1, viewer, viewerOptions()), "");
    EXPECT_EQ(argc, 1);
    ASSERT_TRUE(viewer.start.has_value());
    EXPECT_EQ(viewer.start->month, 6);
    EXPECT_TRUE(viewer.timeline);
    EXPECT_EQ(viewer.windowDays, 14);
    EXPECT_EQ(findSharedOption("--start"), nullptr);
    SharedChoices refused;
    EXPECT_EQ(takeSharedOption(*findSharedOption("--start", viewerOptions()), "1992-02-29", refused),
              "option --start: expected a date YYYY-MM-DD (the viewer's calendar has no 29 February), found "
              "\"1992-02-29\"");

    for (const auto& [words, refusal] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"tremvis", "--legend=yes"}, "option --legend takes no value"},
             {{"tremvis", "-x", "--colour-by"}, "option --colour-by needs a value"},
             {{"tremvis", "--tail-days", "--legend"},
              "option --tail-days: expected a number of days from 0 to 36500, found \"--legend\""}}) {
        SCOPED_TRACE(refusal);
        SharedChoices untouched;
        EXPECT_EQ(take(words, untouched, left), refusal);
        EXPECT_EQ(left, words);
        EXPECT_FALSE(untouched.legend);
    }
}

}  // namespace
