// The plates file as the viewer and the movie read it: titles give the upper plate's side,
// points are moved as the scene was, and lines too short to draw are left out.
#include <gtest/gtest.h>

#include <string>

#include "scene/PlateBoundaries.h"
#include "support/ScratchFolder.h"

namespace {

TEST(PlateBoundaries, TitlesGiveTheUpperSideAndPointsMoveWithTheScene) {
    ScratchFolder folder;
    const std::string path = folder.write("plates.txt",
                                          "latitude,longitude\n"
                                          "-1,10\n-2,11\n"          // before any title: no subduction
                                          "EU/AF\n40,20\n41,,22\n"  // a run of commas is one
                                          "EU\\AF\n1,1\n"           // one point: no line
                                          "PA-NA\n5,nan\n6,7\n8,9abc\n"
                                          "TO/PA extra words\n-20,185\n-21,186\n");
    PlateBoundaries plates;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(loadPlateBoundaries(path.c_str(), 100.0f, -10.0f, plates));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Trying to open plates file: " + path + "\n");
    ASSERT_EQ(plates.lines.size(), 4u);
    const UpperPlate uppers[] = {UpperPlate::none, UpperPlate::left, UpperPlate::none, UpperPlate::left};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plates.lines[i].upper, uppers[i]) << i;
        EXPECT_EQ(plates.lines[i].count, 2) << i;
    }
    EXPECT_EQ(plates.lines[1].first, 2);
    const MapPoint& moved = plates.points[3];
    EXPECT_FLOAT_EQ(moved.x, 22.0f - 100.0f);
    EXPECT_FLOAT_EQ(moved.y, 41.0f + 10.0f);
    EXPECT_FLOAT_EQ(plates.points[5].x, 9.0f - 100.0f) << "numbers read as the scene's files read them";
    EXPECT_FLOAT_EQ(plates.points[6].x, 85.0f);
    EXPECT_EQ(upperPlateOf("EU\\AF"), UpperPlate::right);
    EXPECT_EQ(upperPlateOf("EU"), UpperPlate::none);

    PlateBoundaries untouched = plates;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadPlateBoundaries(folder.path("none.txt").c_str(), 0.0f, 0.0f, plates));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Trying to open plates file: " + folder.path("none.txt") +
                                                          "\nCould not open the plates file named \"" +
                                                          folder.path("none.txt") + "\"\n");
    EXPECT_EQ(plates.points.size(), untouched.points.size());
}

}  // namespace
