// City names made safe for the viewer: no commas or line breaks, at most 39 characters.
#include <gtest/gtest.h>

#include <string>

#include "import/ViewerFiles.h"

namespace {

TEST(ViewerCityName, CommasLineBreaksAndLength) {
    EXPECT_EQ(viewerCityName("Washington, D.C."), "Washington; D.C.");
    EXPECT_EQ(viewerCityName("  Two\nLines\t"), "  Two Lines ");
    EXPECT_EQ(viewerCityName(std::string(50, 'x')), std::string(39, 'x'));
    // A two-byte character at bytes 39 and 40 is dropped whole, not split.
    EXPECT_EQ(viewerCityName(std::string(38, 'a') + "\xC3\xA9" + "b"), std::string(38, 'a'));
    EXPECT_EQ(viewerCityName(std::string(37, 'a') + "\xC3\xA9" + "b"), std::string(37, 'a') + "\xC3\xA9");
}

}  // namespace
