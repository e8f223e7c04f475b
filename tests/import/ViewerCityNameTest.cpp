// City names made safe for the viewer: no commas or line breaks, Latin-1, at most 39 bytes.
#include <gtest/gtest.h>

#include <string>

#include "import/output/Latin1Names.h"
#include "import/output/ViewerFiles.h"

namespace {

// Replacement is one for one: the comma becomes a semicolon, and the line feed and the tab a space
// each. Nothing is trimmed, so the leading spaces stay.
TEST(ViewerCityName, CommasLineBreaksAndLength) {
    EXPECT_EQ(viewerCityName("Washington, D.C."), "Washington; D.C.");
    EXPECT_EQ(viewerCityName("  Two\nLines\t"), "  Two Lines ");
    EXPECT_EQ(viewerCityName(std::string(50, 'x')), std::string(39, 'x'));
}

TEST(ViewerCityName, Latin1Table) {
    struct Row {
        const char* name;
        std::string input;  // UTF-8 unless the row says otherwise
        std::string expected;  // Latin-1
    };
    const Row rows[] = {
        {"ASCII passes", "Los Angeles", "Los Angeles"},
        {"Latin-1 letters kept as one byte", "S\xC3\xA3o Paulo", "S\xE3o Paulo"},
        {"the top of Latin-1", "Z\xC3\xBCrich \xC3\xBF", "Z\xFCrich \xFF"},
        {"no-break space is Latin-1", "A\xC2\xA0" "B", "A\xA0" "B"},
        {"macron transliterated", "\xC5\x8Csaka", "Osaka"},
        {"Polish letters", "\xC5\x81\xC3\xB3\x64\xC5\xBA", "L\xF3" "dz"},  // Łódź: ó is Latin-1
        {"ligature in two letters", "\xC5\x92uvre", "OEuvre"},
        {"Romanian comma below", "Timi\xC8\x99oara", "Timisoara"},
        {"Vietnamese", "\xC4\x90\xC3\xA0 N\xE1\xBA\xB5ng", "D\xE0 Nang"},  // Đà Nẵng
        // Letters with a cedilla, dot or line below (Latin Extended Additional) and the schwa.
        {"cedilla below", "\xE1\xB8\xA8" "am\xC4\x81h", "Hamah"},                  // Ḩamāh
        {"dot and line below", "\xE1\xB9\xAC\xE1\xB9\xAD \xE1\xBA\x95 \xE1\xB8\x8D", "Tt z d"},  // Ṭṭ ẕ ḍ
        {"the ends of the block", "\xE1\xB8\x80 \xE1\xBA\x9E \xE1\xBB\xBF", "A SS y"},   // Ḁ ẞ ỿ
        {"schwa", "\xC6\x8Fli \xC5\x9E\xC9\x99ki", "Eli Seki"},                // Əli Şəki
        // Decomposed: the mark joins its letter where Latin-1 has the two as one, else goes.
        {"combining marks", "Bogota\xCC\x81 Sa\xCC\x83o Ha\xCC\x84ma", "Bogot\xE1 S\xE3o Hama"},
        {"a mark after no plain letter goes", "\xC3\xA9\xCC\x81 \xCC\x81x", "\xE9 x"},
        {"o with ogonek, its mark after it going", "Behchok\xC7\xAB\xCC\x80", "Behchoko"},    // Behchokǫ̀
        // Cyrillic in Latin letters, capitals and both runs of small letters.
        {"Cyrillic", "\xD0\x97\xD1\x83\xD1\x83\xD0\xBD\xD0\xBC\xD0\xBE\xD0\xB4", "Zuunmod"},  // Зуунмод
        {"Cyrillic of several letters", "\xD0\xA9\xD1\x91\xD0\xBB\xD0\xBA\xD0\xBE\xD0\xB2\xD0\xBE", "Shchyolkovo"},  // Щёлково
        {"the ends of the Cyrillic runs", "\xD0\x80 \xD0\x8F \xD0\xB0 \xD1\x8F \xD1\x90 \xD1\x9F", "E Dz a ya e dz"},  // Ѐ Џ а я ѐ џ
        {"curly quote and okina", "Hawai\xCA\xBBi \xE2\x80\x99", "Hawai'i '"},
        {"no Latin letter under it", "\xE6\x9D\xB1\xE4\xBA\xAC", "??"},  // 東京
        {"C1 control", "a\xC2\x85" "b", "a?b"},
        {"a lone Latin-1 byte is taken as Latin-1", "Caf\xE9", "Caf\xE9"},
        {"a broken sequence", "a\xE2\x82" "b", "a\xE2?b"},
        {"an overlong form is two Latin-1 bytes", "\xC0\xAF", "\xC0\xAF"},
        {"39 bytes kept", std::string(38, 'a') + "\xC3\xA9", std::string(38, 'a') + "\xE9"},
        {"cut after 39", std::string(38, 'a') + "\xC3\xA9" + "b", std::string(38, 'a') + "\xE9"},
        {"cut never inside a multibyte character", std::string(39, 'a') + "\xE6\x9D\xB1", std::string(39, 'a')},
        {"cut never inside a transliteration", std::string(38, 'a') + "\xC5\x92", std::string(38, 'a')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(viewerCityName(row.input), row.expected);
    }
}

}  // namespace
