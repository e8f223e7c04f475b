// The timeline's panel and tremvis-stats give the same numbers for the same quakes:
// the viewer's window over the bundled catalogue, opened as --start opens it, against
// the program run with --from and --to on the window's two days.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "draw/MagnitudePanel.h"
#include "scene/PrepareScene.h"
#include "scene/TimeWindowMoves.h"
#include "support/ToolRun.h"

namespace {

std::string isoDay(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// The value after a line's name in tremvis-stats's report: "b         1.021 +- 0.025" gives "1.021 +- 0.025".
std::string reported(const std::string& report, const std::string& name) {
    const std::string lines = "\n" + report;
    const size_t at = lines.find("\n" + name + " ");
    if (at == std::string::npos) return "";
    const size_t from = lines.find_first_not_of(' ', at + 1 + name.size());
    return lines.substr(from, lines.find('\n', from) - from);
}

TEST(PanelAgrees, TheWindowsNumbersAreTremvisStatssForItsDays) {
    const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";
    SceneStore store;
    PreparedScene prepared;
    const std::string landscape = data + "landscape.txt", quakes = data + "quakes.txt", cities = data + "cities.txt";
    ASSERT_EQ(prepareScene(ScenePaths{landscape.c_str(), quakes.c_str(), cities.c_str()}, store, prepared),
              SceneOutcome::ready);
    const SceneArrays& scene = prepared.scene;

    struct Window {
        const char* start;
        int32_t days;
    };
    // Landers in a fortnight and a year, Ridgecrest in two months.
    for (const Window& asked : {Window{"1992-06-20", 14}, Window{"1992-06-28", 365}, Window{"2019-07-04", 60}}) {
        SCOPED_TRACE(asked.start);
        CalendarDay day;
        ASSERT_TRUE(calendarDayOf(asked.start, day));
        TimeWindow window = prepared.window;
        ASSERT_TRUE(jumpToDay(window, scene.quakes, scene.quakeCount, day, asked.days));
        const QuakeTally tally = tallyQuakes(scene.quakes, window.firstIndex, window.endIndex, 0.0f);
        const MagnitudePanelTexts panel = magnitudePanelTexts(tally, fitGutenbergRichter(tally));

        const ToolRun run = runProgram(TREMVIS_STATS_BINARY, {quakes, "--from", isoDay(window.windowStart), "--to",
                                                              isoDay(window.windowEnd)});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string mc = reported(run.out, "Mc");
        const std::string b = reported(run.out, "b"), a = reported(run.out, "a");
        EXPECT_EQ(panel.counts, reported(run.out, "quakes") + " quakes, Mc " + mc.substr(0, mc.find(' ')));
        const std::string bValue = b.substr(0, b.find(' ')), bError = b.substr(b.rfind(' ') + 1);
        EXPECT_EQ(panel.fit, "b " + bValue + " \xb1 " + bError + ", a " + a.substr(0, a.find(' ')));
    }
}

}  // namespace
