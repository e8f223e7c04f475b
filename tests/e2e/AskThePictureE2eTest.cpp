// Asking the real viewer's picture, in its real windows: a click picks the cross it
// lands on (found in the window's own pixels) whatever the zoom, the tilt, the filter
// and the order of drawing; the Section window shows the band, answers clicks, writes
// its table and follows a line drawn after c; ? and the wheel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "draw/Cameras.h"
#include "e2e/support/TremvisProcess.h"
#include "e2e/support/ViewProjection.h"
#include "support/ToolRun.h"

namespace {

std::vector<std::string> pickScene(const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments = {fixturePath("views-landscape.txt"), fixturePath("section/pick-quakes.txt"),
                                          fixturePath("section/pick-cities.txt")};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

struct Centre {
    int x;
    int y;
};

// The cross of the fixture's one quake of this magnitude: its colour (1, shade, 0)
// is the only one of its kind, so the middle of its pixels is its centre.
std::optional<Centre> crossOf(const Screenshot& shot, float magnitude) {
    const int green = static_cast<int>(std::lround((8.0f - magnitude) / 5.0f * 255.0f));
    int left = shot.width, right = -1, top = shot.height, bottom = -1;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const Rgb p = shot.at(x, y);
            if (p.red != 255 || p.blue > 2 || std::abs(p.green - green) > 2) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return std::nullopt;
    return Centre{(left + right) / 2, (top + bottom) / 2};
}

// Of the pick ring's colour (1, 0.2, 1).
bool isRing(Rgb p) { return p.red == 255 && p.blue == 255 && std::abs(p.green - 51) <= 2; }
// Of the record's box, (0.1, 0.1, 0.15).
bool isBox(Rgb p) { return p.red == 26 && p.green == 26 && p.blue == 38; }

int ringPixels(const Screenshot& shot) { return shot.count(0, 0, shot.width, shot.height, isRing); }

// The picked lines on standard output so far.
std::vector<std::string> pickedLines(const TremvisProcess& tremvis) {
    std::vector<std::string> found;
    const std::string out = tremvis.output();
    for (size_t at = out.find("Picked quake: "); at != std::string::npos; at = out.find("Picked quake: ", at + 1))
        found.push_back(out.substr(at, out.find('\n', at) - at));
    return found;
}

bool waitForPicks(const TremvisProcess& tremvis, size_t count) {
    for (int tries = 0; tries < 500 && pickedLines(tremvis).size() < count; ++tries) usleep(10000);
    return pickedLines(tremvis).size() >= count;
}

// The window's picture once it has stopped changing: two screenshots alike in a row.
Screenshot settledShot(unsigned long window) {
    Screenshot last = takeScreenshot(window);
    for (int tries = 0; tries < 100; ++tries) {
        usleep(50000);
        Screenshot next = takeScreenshot(window);
        if (sameShot(next, last)) return next;
        last = next;
    }
    return last;
}

const char* const lineOfA =
    "Picked quake: 2000/01/01 01:00:00.00, latitude 2.0000, longitude -2.0000, depth 10.00 km, magnitude 3.50";

struct PickCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> keys;  // typed in the main window first
    bool tilted;                    // then a drag down the window
    float clicked;                  // the cross clicked, by its magnitude
    const char* picked;             // the end of the line printed
};

std::ostream& operator<<(std::ostream& out, const PickCase& c) { return out << c.name; }

class PickE2eTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickE2eTest, AClickPicksTheCrossUnderThePointer) {
    const PickCase& c = GetParam();
    TremvisProcess tremvis(pickScene(c.options));
    ASSERT_TRUE(tremvis.waitForWindows());
    const unsigned long main = tremvis.windows().main;
    const Screenshot start = takeScreenshot(main);
    if (!c.keys.empty()) {
        ASSERT_TRUE(typeKeys(main, c.keys));
    }
    if (c.tilted) {
        ASSERT_TRUE(dragMouse(main, 600, 200, 600, 260));
    }
    const bool changed = !c.keys.empty() || c.tilted;
    waitForScreenshot(main, [&](const Screenshot& s) { return !changed || s.differsFrom(start); });
    const Screenshot shown = settledShot(main);
    const std::optional<Centre> target = crossOf(shown, c.clicked);
    ASSERT_TRUE(target.has_value());
    ASSERT_TRUE(clickMouse(main, target->x + 2, target->y - 1));
    ASSERT_TRUE(waitForPicks(tremvis, 1)) << tremvis.output();
    const std::string line = pickedLines(tremvis)[0];
    EXPECT_EQ(line.substr(line.size() - std::string(c.picked).size()), c.picked) << line;

    // Ringed in the main window about the cross, and in the top-down window too, with
    // the record in a box at the main window's top left.
    const Screenshot ringed = waitForScreenshot(main, [](const Screenshot& s) { return ringPixels(s) > 0; });
    EXPECT_GT(ringed.count(target->x - 14, target->y - 14, target->x + 15, target->y + 15, isRing), 20);
    EXPECT_GT(ringed.count(0, 0, 200, 120, isBox), 1000);
    EXPECT_GT(ringPixels(waitForScreenshot(tremvis.windows().topDown, [](const Screenshot& s) {
                  return ringPixels(s) > 0;
              })),
              20);

    // A click on nothing clears it.
    ASSERT_TRUE(clickMouse(main, 30, 30));
    const Screenshot cleared = waitForScreenshot(main, [](const Screenshot& s) { return ringPixels(s) == 0; });
    EXPECT_EQ(ringPixels(cleared), 0);
    EXPECT_EQ(cleared.count(0, 0, 200, 120, isBox), 0);
    EXPECT_EQ(pickedLines(tremvis).size(), 1u) << "a click on nothing prints nothing";
    ASSERT_TRUE(sendKey(main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, PickE2eTest,
    ::testing::Values(
        PickCase{"StartUp", {}, {}, false, 3.5f, "latitude 2.0000, longitude -2.0000, depth 10.00 km, magnitude 3.50"},
        PickCase{"Zoomed", {}, {"a", "a", "a", "a", "a", "a"}, false, 5.5f, "depth 20.00 km, magnitude 5.50"},
        PickCase{"Tilted", {}, {}, true, 4.5f, "depth 30.00 km, magnitude 4.50"},
        PickCase{"Filtered", {}, {"5"}, false, 5.5f, "magnitude 5.50"},
        // Two crosses on one spot: the later record is drawn over the earlier...
        PickCase{"OnTopInCatalogueOrder", {}, {}, false, 6.0f, "2000/01/04 04:00:00.00, latitude 1.0000, longitude "
                                                               "1.0000, depth 10.00 km, magnitude 4.00"},
        // ...unless the biggest are drawn last.
        PickCase{"BiggestOnTop", {"--biggest-on-top"}, {}, false, 6.0f, "magnitude 6.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AskThePictureE2e, AClickTurnsNothingAndAFilteredCrossIsNotPicked) {
    TremvisProcess tremvis(pickScene());
    ASSERT_TRUE(tremvis.waitForWindows());
    const unsigned long main = tremvis.windows().main;
    const Screenshot start = settledShot(main);
    const std::optional<Centre> a = crossOf(start, 3.5f);
    ASSERT_TRUE(a.has_value());
    // A press and release without motion picks and turns nothing: once the pick is
    // cleared, the picture is the one before, pixel for pixel.
    ASSERT_TRUE(clickMouse(main, a->x, a->y));
    ASSERT_TRUE(waitForPicks(tremvis, 1));
    EXPECT_EQ(pickedLines(tremvis)[0], lineOfA);
    ASSERT_TRUE(clickMouse(main, 30, 30));
    EXPECT_TRUE(sameShot(waitForScreenshot(main, [&](const Screenshot& s) { return sameShot(s, start); }), start));
    // Moved by 3 pixels it is still a click, and the motion turns the view as drags do.
    ASSERT_TRUE(dragMouse(main, a->x - 1, a->y, a->x + 2, a->y, 3));
    ASSERT_TRUE(waitForPicks(tremvis, 2));
    EXPECT_EQ(pickedLines(tremvis)[1], lineOfA);
    EXPECT_TRUE(settledShot(main).differsFrom(start));
    ASSERT_TRUE(sendKey(main, "Home"));

    ASSERT_TRUE(sendKey(main, "5"));
    waitForScreenshot(main, [&](const Screenshot& s) { return !crossOf(s, 3.5f).has_value(); });
    ASSERT_TRUE(clickMouse(main, a->x, a->y));
    const std::optional<Centre> b = crossOf(settledShot(main), 5.5f);
    ASSERT_TRUE(b.has_value());
    ASSERT_TRUE(clickMouse(main, b->x, b->y));
    ASSERT_TRUE(waitForPicks(tremvis, 3));
    EXPECT_NE(pickedLines(tremvis)[2].find("magnitude 5.50"), std::string::npos);
    EXPECT_EQ(pickedLines(tremvis).size(), 3u) << "the hidden cross under the click before was not picked";
    ASSERT_TRUE(sendKey(main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
}

TEST(AskThePictureE2e, TheListAndTheWheelChangeNothingElse) {
    TremvisProcess tremvis(pickScene());
    ASSERT_TRUE(tremvis.waitForWindows());
    const unsigned long main = tremvis.windows().main;
    const Screenshot start = takeScreenshot(main);
    ASSERT_TRUE(sendKey(main, "question"));
    const Screenshot listed = waitForScreenshot(main, [&](const Screenshot& s) { return s.differsFrom(start); });
    EXPECT_GT(listed.count(0, 0, 300, 200, isBox), 5000);
    ASSERT_TRUE(sendKey(main, "question"));
    EXPECT_TRUE(sameShot(waitForScreenshot(main, [&](const Screenshot& s) { return sameShot(s, start); }), start));

    // The wheel's step away zooms in as A does, towards out as Z does; Home brings
    // back the start-up zoom between them.
    for (const auto& [button, key] : {std::pair<int, const char*>{4, "a"}, {5, "z"}}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(clickMouse(main, 325, 325, button));
        waitForScreenshot(main, [&](const Screenshot& s) { return s.differsFrom(start); });
        const Screenshot wheeled = settledShot(main);
        ASSERT_TRUE(sendKey(main, "Home"));
        waitForScreenshot(main, [&](const Screenshot& s) { return sameShot(s, start); });
        ASSERT_TRUE(sendKey(main, key));
        EXPECT_TRUE(
            sameShot(waitForScreenshot(main, [&](const Screenshot& s) { return sameShot(s, wheeled); }), wheeled));
        ASSERT_TRUE(sendKey(main, "Home"));
    }
    EXPECT_EQ(tremvis.output().find("Picked"), std::string::npos) << "the wheel picks nothing";
    ASSERT_TRUE(sendKey(main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
}

// The section in its working directory, where w writes section.csv.
class SectionE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = std::filesystem::current_path();
        std::filesystem::current_path(folder.directory());
    }
    void TearDown() override { std::filesystem::current_path(before); }

    // Presses w and waits for its line; the table's rows then.
    std::vector<std::string> writeTable(TremvisProcess& tremvis, unsigned long window, int nth) {
        EXPECT_TRUE(sendKey(window, "w"));
        std::string out;
        for (int tries = 0; tries < 500; ++tries) {
            out = tremvis.output();
            size_t count = 0;
            for (size_t at = out.find("Wrote section.csv"); at != std::string::npos; at = out.find("Wrote", at + 1))
                ++count;
            if (static_cast<int>(count) >= nth) break;
            usleep(10000);
        }
        std::vector<std::string> rows;
        const std::string text = readFile(folder.path("section.csv"));
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\n', at);
            rows.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        EXPECT_FALSE(rows.empty());
        if (!rows.empty()) {
            EXPECT_EQ(rows[0], "date,time,latitude,longitude,depth,magnitude,along_km,across_km");
            rows.erase(rows.begin());
        }
        return rows;
    }

    ScratchFolder folder;
    std::filesystem::path before;
};

TEST_F(SectionE2eTest, TheSectionShowsTheBandFollowsTheKeysAndAnswersAClick) {
    // From the quake at (-2, -2) through the two on (1, 1): the other two lie 314 km off.
    TremvisProcess tremvis(pickScene({"--section", "-2,-2,2,2"}));
    ASSERT_TRUE(tremvis.waitForWindows());
    const unsigned long section = findWindow("Section");
    ASSERT_NE(section, 0u);
    const WindowGeometry geometry = windowGeometry(section);
    EXPECT_EQ(geometry.width, 650);
    EXPECT_EQ(geometry.height, 300);
    const Screenshot shown = waitForScreenshot(section, [](const Screenshot& s) { return crossOf(s, 4.5f).has_value(); });
    const std::optional<Centre> d = crossOf(shown, 4.5f);
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE(crossOf(shown, 4.0f).has_value());
    EXPECT_FALSE(crossOf(shown, 5.5f).has_value()) << "out of the band";
    EXPECT_FALSE(crossOf(shown, 3.5f).has_value()) << "out of the band";
    // Across the distance along the line: D stands at A, C 3 degrees of latitude and longitude on.
    const std::optional<Centre> c = crossOf(shown, 4.0f);
    EXPECT_LT(d->x, c->x);
    EXPECT_GT(d->y, c->y) << "D is the deeper";

    ASSERT_TRUE(clickMouse(section, d->x, d->y));
    ASSERT_TRUE(waitForPicks(tremvis, 1));
    EXPECT_EQ(pickedLines(tremvis)[0],
              "Picked quake: 2000/01/05 05:00:00.00, latitude -2.0000, longitude -2.0000, depth 30.00 km, magnitude 4.50");
    const Screenshot main = waitForScreenshot(tremvis.windows().main, [](const Screenshot& s) { return ringPixels(s) > 0; });
    const std::optional<Centre> dOnMap = crossOf(main, 4.5f);
    ASSERT_TRUE(dOnMap.has_value());
    EXPECT_GT(main.count(dOnMap->x - 14, dOnMap->y - 14, dOnMap->x + 15, dOnMap->y + 15, isRing), 20);
    EXPECT_GT(waitForScreenshot(section, [](const Screenshot& s) { return s.count(0, 0, 200, 100, isBox) > 0; })
                  .count(0, 0, 200, 100, isBox),
              1000)
        << "the record's box in the window it was picked in";

    // The table follows the band and the filter.
    EXPECT_EQ(writeTable(tremvis, section, 1).size(), 3u);
    ASSERT_TRUE(typeKeys(section, {"bracketright", "bracketright", "bracketright"}));
    EXPECT_EQ(writeTable(tremvis, section, 2).size(), 5u) << "a band of 400 km takes in the other two";
    ASSERT_TRUE(sendKey(tremvis.windows().main, "5"));
    const std::vector<std::string> big = writeTable(tremvis, tremvis.windows().main, 3);
    ASSERT_EQ(big.size(), 2u);
    EXPECT_EQ(big[0].substr(0, 47), "2000/01/02,020000.00,-2.0000,2.0000,20.00,5.50,");
    // Its foot on the line is (0, 0): 2.83 degrees of arc from A; to the right, going north-east.
    EXPECT_NEAR(std::stod(big[0].substr(47)), 314.4, 0.5);
    EXPECT_NEAR(std::stod(big[0].substr(big[0].rfind(',') + 1)), 314.4, 0.5);
    EXPECT_EQ(big[1].substr(0, 46), "2000/01/03,030000.00,1.0000,1.0000,10.00,6.00,");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"section.csv"}) << "no temporary left beside it";

    // x and s in the Section window exaggerate its depth and take it back.
    const Screenshot flat = takeScreenshot(section);
    ASSERT_TRUE(sendKey(section, "x"));
    waitForScreenshot(section, [&](const Screenshot& s) { return s.differsFrom(flat); });
    ASSERT_TRUE(sendKey(section, "s"));
    EXPECT_TRUE(sameShot(waitForScreenshot(section, [&](const Screenshot& s) { return sameShot(s, flat); }), flat));

    ASSERT_TRUE(sendKey(tremvis.windows().main, "C"));
    for (int tries = 0; tries < 300 && findWindow("Section", std::chrono::milliseconds(0)) != 0; ++tries)
        usleep(10000);
    EXPECT_EQ(findWindow("Section", std::chrono::milliseconds(0)), 0u);
    ASSERT_TRUE(sendKey(tremvis.windows().main, "w"));
    EXPECT_TRUE(tremvis.waitForOutput("No section to write"));
    ASSERT_TRUE(sendKey(tremvis.windows().main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
}

TEST_F(SectionE2eTest, ALineDrawnAfterCOpensTheSectionWithoutTurningTheView) {
    TremvisProcess tremvis(pickScene());
    ASSERT_TRUE(tremvis.waitForWindows());
    const unsigned long main = tremvis.windows().main;
    const Screenshot start = settledShot(main);
    const std::optional<Centre> a = crossOf(start, 3.5f);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(findWindow("Section", std::chrono::milliseconds(0)), 0u) << "no section until asked";
    ASSERT_TRUE(sendKey(main, "c"));
    // The crosses hang below the map at their depths; the line is drawn on the map
    // itself, from (-2.5, -2.5) to (2, 2) there (the scene's centre is 0, 0), where
    // the start-up camera shows those points.
    const PixelPosition from = projectToWindow(mainView, -2.5, -2.5, 0.0), to = projectToWindow(mainView, 2.0, 2.0, 0.0);
    ASSERT_TRUE(dragMouse(main, static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                          static_cast<int>(to.y)));
    const unsigned long section = findWindow("Section");
    ASSERT_NE(section, 0u);
    const Screenshot after = takeScreenshot(main);
    const std::optional<Centre> aAfter = crossOf(after, 3.5f);
    ASSERT_TRUE(aAfter.has_value());
    EXPECT_EQ(aAfter->x, a->x);
    EXPECT_EQ(aAfter->y, a->y) << "the drag drew a line instead of turning the view";
    const Screenshot shown = waitForScreenshot(section, [](const Screenshot& s) { return crossOf(s, 4.5f).has_value(); });
    EXPECT_TRUE(crossOf(shown, 4.5f).has_value()) << "the quake at (-2, -2), 78 km from the line's start";
    EXPECT_TRUE(crossOf(shown, 4.0f).has_value()) << "the quake on (1, 1)";
    EXPECT_FALSE(crossOf(shown, 3.5f).has_value()) << "the quake at (2, -2), far off the line";
    EXPECT_EQ(writeTable(tremvis, main, 1).size(), 3u);
    ASSERT_TRUE(sendKey(main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
}

}  // namespace
