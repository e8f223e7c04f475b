// When a window may show its kept picture again: which changes of the shared
// state each window's picture depends on, and the switches around the cache.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "SharedState.h"
#include "draw/PictureCache.h"

namespace {

// All that the two state functions take, in one value, so that a table row can change a single
// input and have both windows judged from it.
struct Inputs {
    ViewSettings view;
    TimeWindow window;
    int width = 650;
    int height = 650;
    int viewport[4] = {0, 0, 650, 650};
};

// Table rows must set values other than these, or they change nothing: the end index goes from 999
// to 998, the start day from 7 to 8. Turn and pan keep the defaults of ViewSettings.
Inputs startInputs() {
    Inputs inputs;
    inputs.view.zoom = 1.0f;
    inputs.view.depthScale = 8.0f;
    inputs.view.zoomStep = 0.07f;
    inputs.window.firstIndex = 0;
    inputs.window.endIndex = 999;
    inputs.window.windowStart.setDay(1995, 3, 7);
    inputs.window.windowEnd.setDay(1996, 4, 6);
    return inputs;
}

PictureState mainOf(const Inputs& in) {
    return mainPictureState(in.view, in.window, in.width, in.height, in.viewport);
}

// Takes the same inputs as mainOf, but the table expects turn, pan, zoom and dates to make no
// difference here, while indices, depth scale, minimum magnitude, size and viewport do.
PictureState fixedOf(const Inputs& in) {
    return fixedPictureState(in.view, in.window, in.width, in.height, in.viewport);
}

// Stands for a window that has already drawn and stored its picture under this state, without
// needing any OpenGL.
KeptPicture keptOf(const PictureState& state) {
    KeptPicture kept;
    kept.kept = true;
    kept.state = state;
    return kept;
}

TEST(PictureCache, EachWindowDrawsAgainExactlyWhenSomethingItShowsChanges) {
    struct Row {
        const char* what;
        std::function<void(Inputs&)> change;
        bool mainChanges;
        bool fixedChanges;
    };
    // The two flags say whether the main window and the fixed views must draw again. The row for a
    // turn of -0 needs a comparison finer than ==, for which -0 and 0 are equal.
    const Row rows[] = {
        {"nothing", [](Inputs&) {}, false, false},
        {"turn about x", [](Inputs& in) { in.view.rotationX = 0.4f; }, true, false},
        {"turn about y", [](Inputs& in) { in.view.rotationY = -0.4f; }, true, false},
        {"pan x", [](Inputs& in) { in.view.panX = 0.25f; }, true, false},
        {"pan y", [](Inputs& in) { in.view.panY = -0.25f; }, true, false},
        {"pan z", [](Inputs& in) { in.view.panZ = 0.25f; }, true, false},
        {"zoom (also the label font)", [](Inputs& in) { in.view.zoom = 1.07f; }, true, false},
        {"depth scale", [](Inputs& in) { in.view.depthScale = 8.3f; }, true, true},
        {"minimum magnitude", [](Inputs& in) { in.view.minMagnitude = 5.0f; }, true, true},
        {"first index", [](Inputs& in) { in.window.firstIndex = 1; }, true, true},
        {"end index", [](Inputs& in) { in.window.endIndex = 998; }, true, true},
        // A step over days without records moves the dates alone: only the
        // status line shows it.
        {"start date", [](Inputs& in) { in.window.windowStart.setDay(1995, 3, 8); }, true, false},
        {"end date", [](Inputs& in) { in.window.windowEnd.setDay(1996, 4, 7); }, true, false},
        {"end year", [](Inputs& in) { in.window.windowEnd.setDay(1997, 4, 6); }, true, false},
        {"start month", [](Inputs& in) { in.window.windowStart.setDay(1995, 4, 7); }, true, false},
        {"window width", [](Inputs& in) { in.width = 651; }, true, true},
        {"window height", [](Inputs& in) { in.height = 325; }, true, true},
        {"viewport", [](Inputs& in) { in.viewport[3] = 325; }, true, true},
        {"viewport origin", [](Inputs& in) { in.viewport[0] = 1; }, true, true},
        {"turn of -0 degrees", [](Inputs& in) { in.view.rotationX = -0.0f; }, true, false},
        // What no window shows.
        {"rotation about z", [](Inputs& in) { in.view.rotationZ = 30.0f; }, false, false},
        {"steps and drag gain", [](Inputs& in) {
             // These settings shape how later input moves the view, not what is on screen now.
             // They change together, so a failure here does not say which of the four caused it.
             in.view.zoomStep = 0.5f;
             in.view.panStep = 1.0f;
             in.view.depthScaleStep = 1.0f;
             in.view.dragGain = 2.0f;
         }, false, false},
        {"drag anchor", [](Inputs& in) {
             in.view.dragAnchorX = 100.0f;
             in.view.dragAnchorY = 200.0f;
         }, false, false},
        {"play state", [](Inputs& in) { in.window.playState = PlayState::Playing; }, false, false},
    };
    const Inputs before = startInputs();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh copy for each row, so that changes do not add up from one row to the next.
        Inputs after = before;
        row.change(after);
        // The last two arguments mean that redrawing every frame is off and that the window is
        // rendering normally. With those fixed, the comparison of states alone decides, and the
        // kept picture must show exactly when the row expects no change.
        EXPECT_EQ(showsKeptPicture(keptOf(mainOf(before)), mainOf(after), false, true), !row.mainChanges);
        EXPECT_EQ(showsKeptPicture(keptOf(fixedOf(before)), fixedOf(after), false, true), !row.fixedChanges);
    }
}

TEST(PictureCache, AChangeAndItsUndoShowTheKeptPictureAgainAndANanMatchesItself) {
    Inputs in = startInputs();
    const KeptPicture kept = keptOf(mainOf(in));
    in.view.zoom += 0.07f;
    EXPECT_FALSE(showsKeptPicture(kept, mainOf(in), false, true));
    // Set outright rather than by subtracting 0.07, since float rounding might not lead back to
    // exactly 1.0 and the states would then differ.
    in.view.zoom = 1.0f;
    EXPECT_TRUE(showsKeptPicture(kept, mainOf(in), false, true));

    in.view.panX = std::numeric_limits<float>::quiet_NaN();
    // NaN is unequal to itself under ==, so a plain comparison of members would never match here
    // and would draw the scene again on every frame.
    EXPECT_TRUE(showsKeptPicture(keptOf(mainOf(in)), mainOf(in), false, true));
}

TEST(PictureCache, NothingKeptSwitchedOffOrNotRenderingDrawsTheScene) {
    const PictureState state = mainOf(startInputs());
    KeptPicture kept = keptOf(state);
    // The one combination that shows the kept picture; each check after it spoils a single
    // condition.
    EXPECT_TRUE(showsKeptPicture(kept, state, false, true));
    EXPECT_FALSE(showsKeptPicture(kept, state, true, true)) << "TREMVIS_REDRAW_EVERY_FRAME";
    EXPECT_FALSE(showsKeptPicture(kept, state, false, false)) << "feedback or selection mode";
    kept.kept = false;
    EXPECT_FALSE(showsKeptPicture(kept, state, false, true)) << "nothing kept yet";

    // Still true although kept.kept was just set to false: a picture may be stored when there is
    // none yet, or the first one could never be kept.
    EXPECT_TRUE(keepsPicture(kept, false, true));
    EXPECT_FALSE(keepsPicture(kept, true, true));
    EXPECT_FALSE(keepsPicture(kept, false, false));
    // A picture marked unusable stops further keeping even when both switches would allow it.
    kept.unusable = true;
    EXPECT_FALSE(keepsPicture(kept, false, true));
}

TEST(PictureCache, FramebufferObjectsFromVersionThreeOrTheArbExtension) {
    struct Row {
        const char* version;
        const char* extensions;
        bool available;
    };
    // From version 3.0 on, the version alone is enough and the extension list may be empty or
    // null. Below that, the ARB name must appear as a whole word between spaces: a longer name
    // that contains it does not count, at either end, and neither do the EXT extensions. A null
    // version gives false even when the extension is listed.
    const Row rows[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "", true},
        {"3.0 Mesa 10.0", nullptr, true},
        {"2.1 Mesa 9.0", "GL_ARB_multitexture GL_ARB_framebuffer_object GL_EXT_blend_color", true},
        {"2.1 Mesa 9.0", "GL_ARB_framebuffer_object", true},
        {"2.1 Mesa 9.0", "GL_EXT_framebuffer_object GL_EXT_framebuffer_blit", false},
        {"2.1 Mesa 9.0", "GL_ARB_framebuffer_object_extra", false},
        {"2.1 Mesa 9.0", "XGL_ARB_framebuffer_object", false},
        {"1.1", nullptr, false},
        {nullptr, "GL_ARB_framebuffer_object", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.version ? row.version : "(null)") << " / "
                                        << (row.extensions ? row.extensions : "(null)"));
        EXPECT_EQ(framebufferObjectsAvailable(row.version, row.extensions), row.available);
    }
}

TEST(PictureCache, OnlyASetNonZeroVariableSwitchesTheCacheOff) {
    // getenv returns null for a variable that is not set, so null has to mean that the cache stays
    // on.
    EXPECT_FALSE(redrawEveryFrameRequested(nullptr));
    EXPECT_FALSE(redrawEveryFrameRequested(""));
    EXPECT_FALSE(redrawEveryFrameRequested("0"));
    EXPECT_TRUE(redrawEveryFrameRequested("1"));
    // Text that is no number also counts as a request; only empty text and "0" do not.
    EXPECT_TRUE(redrawEveryFrameRequested("yes"));
}

}  // namespace

// Pictures under other looks are other pictures; looks that change with the dates
// make a fixed view's picture change with them; no looks leave the state as it was.
TEST(PictureStateLooks, KeyOnTheLooksAndWhatTheyDependOn) {
    TimeWindow window;
    window.windowStart.setDay(2000, 1, 1);
    window.windowEnd.setDay(2000, 1, 31);
    const int viewport[4] = {0, 0, 200, 200};
    // The common starting point: addLooksToState changes the state it is given, so each case below
    // works on its own copy of this one.
    const PictureState fixed = fixedPictureState(ViewSettings{}, window, 200, 200, viewport);

    PictureState plain = fixed;
    // Default looks without a legend must add nothing, so that the state still equals one that
    // never went through addLooksToState.
    addLooksToState(plain, SceneLooks{}, false, window);
    EXPECT_TRUE(sameState(plain, fixed));

    SceneLooks depth;
    depth.colourBy = ColourBy::depth;
    SceneLooks age;
    age.colourBy = ColourBy::age;
    PictureState byDepth = fixed, byAge = fixed, withLegend = fixed;
    addLooksToState(byDepth, depth, false, window);
    addLooksToState(byAge, age, false, window);
    // Default looks again, but with the legend on: the legend alone must make it another picture.
    addLooksToState(withLegend, SceneLooks{}, true, window);
    EXPECT_FALSE(sameState(byDepth, fixed));
    EXPECT_FALSE(sameState(byDepth, byAge));
    EXPECT_FALSE(sameState(withLegend, fixed));
    EXPECT_EQ(byDepth.endDay, 0);  // depth colours do not change with the dates
    // Age colours bring the window's end date into the state, here 31 January, so the day is 31.
    EXPECT_EQ(byAge.endDay, 31);

    TimeWindow later = window;
    later.windowEnd.setDay(2000, 2, 1);
    // The window differs only in its end, 1 February instead of 31 January, and a fixed view's own
    // state leaves the dates out. The difference found below can therefore only come from what the
    // age colours add.
    PictureState byAgeLater = fixedPictureState(ViewSettings{}, later, 200, 200, viewport);
    addLooksToState(byAgeLater, age, false, later);
    EXPECT_FALSE(sameState(byAge, byAgeLater));
}
