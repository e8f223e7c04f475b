// The bounded pieces of the importer's messages: JSON paths and numbers.
#include <gtest/gtest.h>

#include <string>

#include "import/input/BadInput.h"

namespace {

// True when text holds no UTF-8 character cut in two.
bool wholeCharacters(const std::string& text) {
    // Steps from lead byte to lead byte; i moves only by whole characters, so it always rests
    // where one should begin.
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // A continuation byte (0x80 to 0xBF) in lead position gets length 0, which means the front
        // of its character was cut off.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // The second test catches a character cut at the end of the text, such as a final 0xC3
        // without its second byte.
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST(MessageShapesTest, LongPathsKeepTheirEndsAndWholeCharacters) {
    std::string nested;
    for (int level = 0; level < 64; ++level) nested += "/geometries/0";
    std::string oneName = "/objects/";
    // The name has no slash to cut at, and its characters start at odd offsets after the nine
    // bytes of the prefix, so a cut at an even offset within it would split one.
    for (int i = 0; i < 200; ++i) oneName += "\u00e9";  // é, two bytes
    const struct {
        std::string path;
        std::string cut;  // empty: only bounded and whole
    } cases[] = {
        {"/features/3/geometry", "/features/3/geometry"},
        {nested, "/geometries/0/geometries/0/geometries/0/\u2026/geometries/0/geometries/0/geometries/0/geometries/0"},
        {oneName, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40));
        const std::string cut = cutPath(c.path);
        if (!c.cut.empty()) {
            EXPECT_EQ(cut, c.cut);
        }
        EXPECT_LE(cut.size(), longestPath);
        EXPECT_TRUE(wholeCharacters(cut)) << cut;
    }
}

TEST(MessageShapesTest, NumbersAreWrittenShort) {
    EXPECT_EQ(numberText(95.0), "95.000000");
    EXPECT_EQ(numberText(-118.66), "-118.660000");
    // Fixed notation would need 309 digits before the point here.
    EXPECT_EQ(numberText(1e308), "1e+308");
    EXPECT_EQ(numberText(-3.5e200), "-3.5e+200");
}

}  // namespace
