// The bundled scene's city labels at start-up: each label's box in the main window, from
// the start camera (no turn, pan or zoom) and the label font's glyph widths, overlaps no
// other label and lies inside the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/support/ViewProjection.h"
#include "draw/BitmapFonts.h"
#include "draw/Cameras.h"
#include "draw/SceneDrawing.h"
#include "scene/SceneStore.h"

namespace {

std::string text(const char* name, const PixelBox& box) {
    return std::string(name) + " [" + std::to_string(box.left) + ", " + std::to_string(box.right) + ") x [" +
           std::to_string(box.top) + ", " + std::to_string(box.bottom) + ")";
}

TEST(BundledLabels, NoTwoLabelsOverlapInTheMainWindowAtStartUp) {
    const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";
    SceneStore store;
    ASSERT_TRUE(store.load((data + "landscape.txt").c_str(), (data + "quakes.txt").c_str(), (data + "cities.txt").c_str()));
    ASSERT_GE(store.cityCount(), 10);
    std::unique_ptr<CityRecord[]> cities(store.copyCities());
    for (int i = 0; i < store.cityCount(); ++i) {
        const PixelBox a = startLabelBox(cities[i].position.x, cities[i].position.y, cities[i].name);
        SCOPED_TRACE(text(cities[i].name, a));
        EXPECT_GE(a.left, 0.0);
        EXPECT_LE(a.right, viewLayouts[mainView].width);
        EXPECT_GE(a.top, 0.0);
        for (int j = i + 1; j < store.cityCount(); ++j) {
            const PixelBox b = startLabelBox(cities[j].position.x, cities[j].position.y, cities[j].name);
            EXPECT_FALSE(a.overlaps(b)) << text(cities[j].name, b);
        }
    }
}

TEST(BundledLabels, BoxesFollowTheFontsGlyphs) {
    // 9 by 15 is the main window's label font at zoom 1: nine pixels a character.
    const BitmapTextBox box = bitmapTextBox(labelFont(1.0f, true), "Reno");
    EXPECT_EQ(box.width, 36);
    EXPECT_EQ(box.height, 16);  // freeglut keeps a row above the 15 the name says
    EXPECT_EQ(bitmapTextBox(labelFont(1.0f, true), "R\xEDo").width, 27);  // the accented letter is one glyph
    // The box starts where the raster position stands, right of the city's square.
    const PixelBox placed = startLabelBox(0.0, 0.0, "Reno");
    const PixelPosition raster = projectToWindow(mainView, labelOffsetX, 0.0, 0.0);
    EXPECT_NEAR(placed.left, raster.x + box.left, 1e-9);
    EXPECT_NEAR(placed.right - placed.left, 36.0, 1e-9);
}

}  // namespace
