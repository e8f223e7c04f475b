// Frames whose shape or layout used to lose the map: a tall frame holds the map's width
// as a square one as wide does, and four views keep the title, the stamp and the legend
// over the main window, off the small views.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/Cameras.h"
#include "movie/MovieTestSupport.h"
#include "support/ScratchFolder.h"

namespace {

const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";

RgbPicture still(ScratchFolder& folder, const std::string& name, const std::vector<std::string>& files,
                 const std::vector<std::string>& options) {
    std::vector<std::string> arguments = files;
    arguments.insert(arguments.end(), {"-o", folder.path(name), "--at", "1992-07-10", "--quiet"});
    arguments.insert(arguments.end(), options.begin(), options.end());
    const MovieRun run = runMovie(arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    return readPng(folder.path(name));
}

// The columns from the first to the last that hold a white (coast) pixel.
std::pair<int, int> whiteColumns(const RgbPicture& picture) {
    int first = picture.width, last = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    return {first, last};
}

TEST(MapFrames, ATallFrameHoldsWhatASquareOneAsWideHolds) {
    ScratchFolder folder;
    // No cities: every white pixel is coast or border.
    const std::vector<std::string> files = {data + "landscape.txt", data + "quakes.txt",
                                            folder.write("cities.txt", "latitude,longitude,name\n")};
    const RgbPicture tall = still(folder, "tall.png", files, {"--size", "360x640"});
    const RgbPicture square = still(folder, "square.png", files, {"--size", "360"});
    ASSERT_EQ(tall.height, 640);
    const auto [tallFirst, tallLast] = whiteColumns(tall);
    const auto [squareFirst, squareLast] = whiteColumns(square);
    EXPECT_LT(tallLast, tall.width - 1) << "the coast no longer runs off the right edge";
    EXPECT_GT(tallFirst, 0);
    EXPECT_NEAR(tallFirst, squareFirst, 2);
    EXPECT_NEAR(tallLast, squareLast, 2);
}

TEST(MapFrames, FourViewsKeepTheOverlayOffTheSmallViews) {
    ScratchFolder folder;
    const std::vector<std::string> files = {data + "landscape.txt", data + "quakes.txt", data + "cities.txt"};
    const std::vector<std::string> looks = {"--views", "all", "--colour-by", "depth"};
    std::vector<std::string> overlaid = looks;
    overlaid.insert(overlaid.end(), {"--title", "California, 1979–2019, magnitude 2.5 and above", "--date-stamp",
                                     "--legend", "--scale-bar", "--inset"});
    const RgbPicture bare = still(folder, "bare.png", files, looks);
    const RgbPicture laid = still(folder, "laid.png", files, overlaid);
    ASSERT_EQ(laid.width, bare.width);
    int mainDiffers = 0, smallDiffers = 0;
    const int smallLeft = viewLayouts[topDownView].x;
    for (int y = 0; y < laid.height; ++y)
        for (int x = 0; x < laid.width; ++x) {
            const size_t at = (static_cast<size_t>(y) * laid.width + x) * 3;
            const bool differs = !std::equal(&laid.rgb[at], &laid.rgb[at] + 3, &bare.rgb[at]);
            (x >= smallLeft ? smallDiffers : mainDiffers) += differs ? 1 : 0;
        }
    EXPECT_GT(mainDiffers, 1000);
    EXPECT_EQ(smallDiffers, 0) << "the small views' maps as they were";
}

}  // namespace
