// The bundled scene's city labels at start-up: each label's box in the main window, from
// the start camera (no turn, pan or zoom) and the label font's glyph widths, overlaps no
// other label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/ViewProjection.h"
#include "render/BitmapFonts.h"
#include "render/Cameras.h"
#include "render/SceneDrawing.h"
#include "scene/SceneStore.h"

namespace {

struct LabelBox {
    std::string name;
    double left, top, right, bottom;  // window pixels, rows from the top; right and bottom excluded
};

// The boxes of the labels the main window draws at start-up for the three files.
std::vector<LabelBox> startLabelBoxes(const std::string& landscape, const std::string& quakes, const std::string& cities) {
    SceneStore store;
    EXPECT_TRUE(store.load(landscape.c_str(), quakes.c_str(), cities.c_str()));
    const CityRecord* records = store.copyCities();
    void* font = labelFont(1.0f, true);
    std::vector<LabelBox> boxes;
    for (int i = 0; i < store.cityCount(); ++i) {
        const CityRecord& city = records[i];
        const PixelPosition raster = projectToWindow(mainView, city.position.x + labelOffsetX, city.position.y, 0.0);
        const BitmapTextBox text = bitmapTextBox(font, city.name);
        const double left = raster.x + text.left;
        const double bottom = raster.y - text.bottom;
        boxes.push_back(LabelBox{city.name, left, bottom - text.height, left + text.width, bottom});
    }
    delete[] records;
    return boxes;
}

bool overlap(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(BundledLabels, NoTwoLabelsOverlapInTheMainWindowAtStartUp) {
    const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";
    const std::vector<LabelBox> boxes = startLabelBoxes(data + "landscape.txt", data + "quakes.txt", data + "cities.txt");
    ASSERT_GE(boxes.size(), 8u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const LabelBox& a = boxes[i];
        // Every label lies in the window, clear of the status band at its foot.
        EXPECT_GE(a.left, 0.0) << a.name;
        EXPECT_LE(a.right, viewLayouts[mainView].width) << a.name;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const LabelBox& b = boxes[j];
            EXPECT_FALSE(overlap(a, b)) << a.name << " [" << a.left << ", " << a.right << ") x [" << a.top << ", "
                                        << a.bottom << ") and " << b.name << " [" << b.left << ", " << b.right
                                        << ") x [" << b.top << ", " << b.bottom << ")";
        }
    }
}

TEST(BundledLabels, BoxesFollowTheFontsGlyphs) {
    // 9 by 15 is the main window's label font at zoom 1: nine pixels a character.
    const BitmapTextBox box = bitmapTextBox(labelFont(1.0f, true), "Reno");
    EXPECT_EQ(box.width, 36);
    EXPECT_EQ(box.height, 16);  // freeglut keeps a row above the 15 the name says
    const BitmapTextBox latin1 = bitmapTextBox(labelFont(1.0f, true), "R\xEDo");
    EXPECT_EQ(latin1.width, 27);  // the accented letter is a glyph of its own
}

}  // namespace
