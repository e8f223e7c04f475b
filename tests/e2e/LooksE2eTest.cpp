// The viewer with look options after its three files: they change the picture,
// GLUT's own options among them still reach GLUT, a bad value is refused on one
// line, and without them the picture is the viewer's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/TremvisProcess.h"

namespace {

bool greyish(const Rgb& p) {
    return p.red == p.green && p.green == p.blue && p.red > 0 && p.red < 60;
}

TEST(LooksE2e, OptionsAfterTheFilesChangeThePictureAndGlutKeepsItsOwn) {
    TremvisProcess plain(viewsSceneWith({}));
    ASSERT_TRUE(plain.waitForWindows());
    const Screenshot plainMain = takeScreenshot(plain.windows().main);
    ASSERT_TRUE(sendKey(plain.windows().main, "Escape"));
    ASSERT_EQ(plain.waitForExit(), 0);

    // GLUT's -display among the look options reaches glutInit, which cannot open it.
    TremvisProcess elsewhere(viewsSceneWith({"--legend", "-display", ":99999", "--tail-days", "5"}));
    EXPECT_NE(elsewhere.waitForExit(), 0);
    EXPECT_NE(elsewhere.errorOutput().find("failed to open display ':99999'"), std::string::npos)
        << elsewhere.errorOutput();

    TremvisProcess looked(viewsSceneWith({"--colour-by", "depth", "--legend", "--labels-on-top", "--biggest-on-top",
                                     "--tail-days", "5", "--cumulative"}));
    ASSERT_TRUE(looked.waitForWindows()) << looked.output() << looked.errorOutput();
    const Screenshot lookedMain =
        waitForScreenshot(looked.windows().main, [](const Screenshot& shot) {
            return shot.count(400, 0, 650, 120, greyish) > 100;
        });
    EXPECT_GT(lookedMain.count(400, 0, 650, 120, greyish), 100) << "the legend's panel at the top right";
    EXPECT_EQ(plainMain.count(400, 0, 650, 120, greyish), 0);
    EXPECT_TRUE(lookedMain.differsFrom(plainMain));
    EXPECT_EQ(looked.output().find("tremvis:"), std::string::npos) << looked.output();
    ASSERT_TRUE(sendKey(looked.windows().main, "Escape"));
    EXPECT_EQ(looked.waitForExit(), 0);

    TremvisProcess refused(viewsSceneWith({"--colour-by", "rainbow"}));
    EXPECT_EQ(refused.waitForExit(), 255);
    EXPECT_EQ(refused.output(), "tremvis: option --colour-by: expected magnitude, depth or age, found \"rainbow\"\n");
}

}  // namespace
