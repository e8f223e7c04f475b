// The time controls called through onKey as GLUT calls it: the step, the window's
// length, the date entry, and the command line's time choices, read back from
// timeWindow, dateStepDays, windowDays, the entry and the band's note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls.h"
#include "SharedState.h"
#include "TimeControls.h"

namespace {

class TimeControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        // Six records 1, 10, 31 January, 5, 15 February, 1 March 2001; steps of 5 days.
        const int dates[][2] = {{1, 1}, {1, 10}, {1, 31}, {2, 5}, {2, 15}, {3, 1}};
        for (int i = 0; i < 6; ++i) quakes[i].date.setDay(2001, dates[i][0], dates[i][1]);
        sceneArrays.quakes = quakes;
        sceneArrays.quakeCount = 6;
        setDateStepDays(5);
        resetWindow(timeWindow, quakes, 6);
    }
    void TearDown() override { resetSharedState(); }

    QuakeRecord quakes[6]{};
};

struct KeysCase {
    const char* keys;  // typed in order from the whole catalogue, Stopped
    PlayState state;
    int firstIndex;
    int endIndex;
    const char* window;  // "start - end"
    int32_t stepDays;
    int32_t windowDays;
    const char* note;  // the band's
};

std::string windowText() { return std::string(timeWindow.windowStart.text()) + " - " + timeWindow.windowEnd.text(); }

TEST_F(TimeControlsTest, KeysChangeTheStepTheLengthAndTheWindowAsTheTableSays) {
    const std::vector<KeysCase> cases = {
        // The step changes, nothing else: the window stays where it is.
        {"+", PlayState::Stopped, 0, 6, "2001/01/01 - 2001/03/01", 10, 30, "Step 10 days, window 30 days"},
        {"-", PlayState::Stopped, 0, 6, "2001/01/01 - 2001/03/01", 2, 30, "Step 2 days, window 30 days"},
        {"g+", PlayState::Paused, 1, 4, "2001/01/06 - 2001/02/05", 10, 30, "Step 10 days, window 30 days"},
        // An open window keeps its start and takes the new length at once.
        // The catalogue spans 59 days: a window no longer than it.
        {"g}", PlayState::Paused, 1, 6, "2001/01/06 - 2001/03/06", 5, 59, "Step 5 days, window 59 days"},
        {"g{", PlayState::Paused, 1, 2, "2001/01/06 - 2001/01/21", 5, 15, "Step 5 days, window 15 days"},
        {"g{{{{{", PlayState::Paused, 1, 1, "2001/01/06 - 2001/01/07", 5, 1, "Step 5 days, window 1 day"},
        // The whole catalogue stays; the next window opened has the length.
        {"}", PlayState::Stopped, 0, 6, "2001/01/01 - 2001/03/01", 5, 59, "Step 5 days, window 59 days"},
        {"{g", PlayState::Paused, 1, 2, "2001/01/06 - 2001/01/21", 5, 15, "Step 5 days, window 15 days"},
        // The entry: its digits are not the magnitude filter's, Enter jumps and pauses.
        {"pj2001-02-05\r", PlayState::Paused, 3, 6, "2001/02/05 - 2001/03/07", 5, 30, ""},
        {"j2001-02\r", PlayState::Paused, 3, 6, "2001/02/05 - 2001/03/07", 5, 30, ""},
        {"j2001-03\b\b02\r", PlayState::Paused, 3, 6, "2001/02/05 - 2001/03/07", 5, 30, ""},
        {"j2009\r", PlayState::Paused, 5, 6, "2001/03/01 - 2001/03/31", 5, 30, ""},
        {"j2001-13-01\r", PlayState::Stopped, 0, 6, "2001/01/01 - 2001/03/01", 5, 30, "Go to: 2001-13-01_ (no such day)"},
        {"j123456789012", PlayState::Stopped, 0, 6, "2001/01/01 - 2001/03/01", 5, 30, "Go to: 1234567890_"},
        {"j20x", PlayState::Stopped, 0, 6, "2001/01/01 - 2001/03/01", 5, 30, "Go to: 20_"},
        {"j5j", PlayState::Stopped, 0, 6, "2001/01/01 - 2001/03/01", 5, 30, ""},
        // J closed, the digits are the filter's again; J's window has the length in force.
        {"}j2001-01-09\r", PlayState::Paused, 1, 6, "2001/01/10 - 2001/03/10", 5, 59, "Step 5 days, window 59 days"},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.keys);
        resetWindow(timeWindow, quakes, 6);
        setDateStepDays(5);
        windowDays = defaultWindowDays;
        timeControlsShown = false;
        dateEntry = DateEntry();
        viewSettings.minMagnitude = 0.0f;

        for (const char* key = c.keys; *key != '\0'; ++key) onKey(static_cast<unsigned char>(*key), 0, 0);

        EXPECT_EQ(timeWindow.playState, c.state);
        EXPECT_EQ(timeWindow.firstIndex, c.firstIndex);
        EXPECT_EQ(timeWindow.endIndex, c.endIndex);
        EXPECT_EQ(windowText(), c.window);
        EXPECT_EQ(dateStepDays, c.stepDays);
        EXPECT_EQ(windowDays, c.windowDays);
        EXPECT_EQ(viewSettings.minMagnitude, 0.0f);
        char note[bandNoteSize];
        formViewerBandNote(note);
        EXPECT_STREQ(note, c.note);
    }
    // With the entry closed a digit sets the filter again.
    onKey('5', 0, 0);
    EXPECT_EQ(viewSettings.minMagnitude, 5.0f);
}

TEST_F(TimeControlsTest, TheCommandLineSetsLengthStepAndFirstWindow) {
    SharedChoices choices;
    choices.windowDays = 14;
    choices.stepDays = 3;
    CalendarDay start;
    start.setDay(2001, 1, 9);
    choices.start = start;
    ASSERT_TRUE(applyTimeChoices(choices));
    EXPECT_EQ(timeWindow.playState, PlayState::Paused);
    EXPECT_EQ(timeWindow.firstIndex, 1);
    EXPECT_EQ(timeWindow.endIndex, 2);
    EXPECT_EQ(windowText(), "2001/01/10 - 2001/01/24");
    EXPECT_EQ(dateStepDays, 3);
    // Options show nothing in the band: only the keys do.
    char note[bandNoteSize];
    formViewerBandNote(note);
    EXPECT_STREQ(note, "");

    start.setDay(2001, 3, 2);
    choices.start = start;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(applyTimeChoices(choices));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "tremvis: option --start: no quake on or after 2001-03-02\n");
}

}  // namespace
