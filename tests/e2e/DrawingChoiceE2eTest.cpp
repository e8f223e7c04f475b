// TREMVIS_DRAWING in the real viewer: each path draws the picture, "report"
// says on standard error which path the windows' context takes with the
// probe's figures, a word it does not know is named there and the renderer
// chooses, and standard output stays the viewer's own whatever it says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/TremvisProcess.h"

namespace {

struct ViewerRun {
    Screenshot main;
    std::string output;
    std::string errorOutput;
};

ViewerRun runWith(const std::string& drawing) {
    std::vector<std::string> environment;
    if (!drawing.empty()) environment.push_back("TREMVIS_DRAWING=" + drawing);
    TremvisProcess tremvis({fixturePath("views-landscape.txt"), fixturePath("views-quakes.txt"),
                            fixturePath("views-cities.txt")},
                           environment);
    ViewerRun run;
    EXPECT_TRUE(tremvis.waitForWindows()) << tremvis.errorOutput();
    run.main = takeScreenshot(tremvis.windows().main);
    EXPECT_TRUE(sendKey(tremvis.windows().main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
    run.output = tremvis.output();
    run.errorOutput = tremvis.errorOutput();
    return run;
}

// The lines of text that start with prefix.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The probe's count of differing pixels in a report line; -1 without one.
long long probeDiffering(const std::string& line) {
    const size_t at = line.find("; probe: ");
    return at == std::string::npos ? -1 : std::stoll(line.substr(at + 9));
}

TEST(DrawingChoiceE2e, EachPathDrawsTheReportGoesToStandardErrorAndStandardOutputStaysTheViewers) {
    const ViewerRun automatic = runWith("");
    EXPECT_TRUE(linesStartingWith(automatic.errorOutput, "tremvis: ").empty()) << automatic.errorOutput;
    ASSERT_NE(automatic.output.find("Exiting..."), std::string::npos) << automatic.output;

    struct Case {
        const char* drawing;
        const char* path;  // in the report line; nullptr: no report asked
        bool sameEverywhere;  // the rules' own pixels on any renderer
    };
    const Case cases[] = {
        {"raster", nullptr, true},
        {"report", "the rasteriser (a software renderer)", true},
        {"buffers,report", "vertex buffers (TREMVIS_DRAWING)", false},
        {"report,gl", "GL in immediate mode (TREMVIS_DRAWING)", false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.drawing);
        const ViewerRun run = runWith(one.drawing);
        EXPECT_EQ(run.output, automatic.output);
        const std::vector<std::string> said = linesStartingWith(run.errorOutput, "tremvis: ");
        if (one.path == nullptr) {
            EXPECT_TRUE(said.empty()) << run.errorOutput;
            EXPECT_TRUE(sameShot(run.main, automatic.main));
            continue;
        }
        ASSERT_EQ(said.size(), 1u) << "the four windows are one kind of context:\n" << run.errorOutput;
        EXPECT_EQ(said[0].rfind("tremvis: drawing: window context, ", 0), 0u) << said[0];
        EXPECT_NE(said[0].find(std::string(": crosses by ") + one.path + "; probe: "), std::string::npos)
            << said[0];
        const long long differing = probeDiffering(said[0]);
        EXPECT_GE(differing, 0) << said[0];
        // GL's own lines are the rules' only where the probe finds them so (Mesa 22.3).
        if (one.sameEverywhere || differing == 0) {
            EXPECT_TRUE(sameShot(run.main, automatic.main));
        }
    }

    const ViewerRun unknown = runWith("fancy");
    EXPECT_EQ(unknown.output, automatic.output);
    EXPECT_NE(unknown.errorOutput.find("tremvis: TREMVIS_DRAWING: 'fancy' is none of raster, buffers, gl, report: "
                                       "the renderer chooses how the crosses are drawn\n"),
              std::string::npos)
        << unknown.errorOutput;
    EXPECT_TRUE(sameShot(unknown.main, automatic.main));
}

}  // namespace
