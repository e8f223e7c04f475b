// UTF-8 to Latin-1 with a transliteration of the Latin letters Latin-1 lacks and of Cyrillic.
#include "import/output/Latin1Names.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// U+0100 to U+017F (Latin Extended-A), one ASCII letter each; '*' marks the ligatures
// spelled with two letters in ligatureSpelling.
const char latinExtendedA[] =
    "AaAaAaCcCcCcCcDd"   // U+0100 Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č Ď ď
    "DdEeEeEeEeEeGgGg"   // U+0110 Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě Ĝ ĝ Ğ ğ
    "GgGgHhHhIiIiIiIi"   // U+0120 Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į
    "Ii**JjKkkLlLlLlL"   // U+0130 İ ı Ĳ ĳ Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    "lLlNnNnNnnNnOoOo"   // U+0140 ŀ Ł ł Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    "Oo**RrRrRrSsSsSs"   // U+0150 Ő ő Œ œ Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş
    "SsTtTtTtUuUuUuUu"   // U+0160 Š š Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů
    "UuUuWwYyYZzZzZzs";  // U+0170 Ű ű Ų ų Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž ſ

std::string ligatureSpelling(char32_t codePoint) {
    switch (codePoint) {
        case 0x0132: return "IJ";
        case 0x0133: return "ij";
        case 0x0152: return "OE";
        case 0x0153: return "oe";
        case 0x1E9E: return "SS";
        case 0x1EFA: return "LL";
        case 0x1EFB: return "ll";
        default: return "?";
    }
}

// U+1E00 to U+1EFF (Latin Extended Additional: letters with a dot, cedilla or line below,
// Vietnamese), each its base letter; '*' marks those spelled with two in ligatureSpelling.
const char latinExtendedAdditional[] =
    "AaBbBbBbCcDdDdDd"   // U+1E00 Ḁ ḁ Ḃ ḃ Ḅ ḅ Ḇ ḇ Ḉ ḉ Ḋ ḋ Ḍ ḍ Ḏ ḏ
    "DdDdEeEeEeEeEeFf"   // U+1E10 Ḑ ḑ Ḓ ḓ Ḕ ḕ Ḗ ḗ Ḙ ḙ Ḛ ḛ Ḝ ḝ Ḟ ḟ
    "GgHhHhHhHhHhIiIi"   // U+1E20 Ḡ ḡ Ḣ ḣ Ḥ ḥ Ḧ ḧ Ḩ ḩ Ḫ ḫ Ḭ ḭ Ḯ ḯ
    "KkKkKkLlLlLlLlMm"   // U+1E30 Ḱ ḱ Ḳ ḳ Ḵ ḵ Ḷ ḷ Ḹ ḹ Ḻ ḻ Ḽ ḽ Ḿ ḿ
    "MmMmNnNnNnNnOoOo"   // U+1E40 Ṁ ṁ Ṃ ṃ Ṅ ṅ Ṇ ṇ Ṉ ṉ Ṋ ṋ Ṍ ṍ Ṏ ṏ
    "OoOoPpPpRrRrRrRr"   // U+1E50 Ṑ ṑ Ṓ ṓ Ṕ ṕ Ṗ ṗ Ṙ ṙ Ṛ ṛ Ṝ ṝ Ṟ ṟ
    "SsSsSsSsSsTtTtTt"   // U+1E60 Ṡ ṡ Ṣ ṣ Ṥ ṥ Ṧ ṧ Ṩ ṩ Ṫ ṫ Ṭ ṭ Ṯ ṯ
    "TtUuUuUuUuUuVvVv"   // U+1E70 Ṱ ṱ Ṳ ṳ Ṵ ṵ Ṷ ṷ Ṹ ṹ Ṻ ṻ Ṽ ṽ Ṿ ṿ
    "WwWwWwWwWwXxXxYy"   // U+1E80 Ẁ ẁ Ẃ ẃ Ẅ ẅ Ẇ ẇ Ẉ ẉ Ẋ ẋ Ẍ ẍ Ẏ ẏ
    "ZzZzZzhtwyasss*d"   // U+1E90 Ẑ ẑ Ẓ ẓ Ẕ ẕ ẖ ẗ ẘ ẙ ẚ ẛ ẜ ẝ ẞ ẟ
    "AaAaAaAaAaAaAaAa"   // U+1EA0 Ạ ạ Ả ả Ấ ấ Ầ ầ Ẩ ẩ Ẫ ẫ Ậ ậ Ắ ắ
    "AaAaAaAaEeEeEeEe"   // U+1EB0 Ằ ằ Ẳ ẳ Ẵ ẵ Ặ ặ Ẹ ẹ Ẻ ẻ Ẽ ẽ Ế ế
    "EeEeEeEeIiIiOoOo"   // U+1EC0 Ề ề Ể ể Ễ ễ Ệ ệ Ỉ ỉ Ị ị Ọ ọ Ỏ ỏ
    "OoOoOoOoOoOoOoOo"   // U+1ED0 Ố ố Ồ ồ Ổ ổ Ỗ ỗ Ộ ộ Ớ ớ Ờ ờ Ở ở
    "OoOoUuUuUuUuUuUu"   // U+1EE0 Ỡ ỡ Ợ ợ Ụ ụ Ủ ủ Ứ ứ Ừ ừ Ử ử Ữ ữ
    "UuYyYyYyYy**VvYy";  // U+1EF0 Ự ự Ỳ ỳ Ỵ ỵ Ỷ ỷ Ỹ ỹ Ỻ ỻ Ỽ ỽ Ỿ ỿ

// U+0400 to U+042F (Cyrillic capitals), as Latin letters in the usual English spelling of
// Russian names (Zh, Kh, Shch, Ya), with the letters of Ukrainian, Belarusian, Serbian and
// Macedonian (Yi, Dj, Lj, Kj); the small letters U+0430 to U+045F are the same in small
// letters. A few GeoNames places have their name in Cyrillic alone (Zuunmod, Berezhany).
const char* const cyrillicCapitals[] = {
    "E",  "Yo", "Dj", "Gj", "Ye", "Dz", "I",  "Yi", "J",  "Lj", "Nj", "C",  "Kj", "I",  "U",  "Dz",  // U+0400 Ѐ to Џ
    "A",  "B",  "V",  "G",  "D",  "E",  "Zh", "Z",  "I",  "Y",  "K",  "L",  "M",  "N",  "O",  "P",   // U+0410 А to П
    "R",  "S",  "T",  "U",  "F",  "Kh", "Ts", "Ch", "Sh", "Shch", "", "Y",  "'",  "E",  "Yu", "Ya",  // U+0420 Р to Я
};

std::string cyrillicSpelling(char32_t codePoint) {
    // The small letters follow in two runs: а to я (U+0430) after the capitals А to Я, then
    // ѐ to џ (U+0450) for Ѐ to Џ.
    size_t capital = codePoint - 0x0400;
    const bool small = capital >= 0x30;
    if (capital >= 0x50) capital -= 0x50;
    else if (small) capital -= 0x20;
    std::string spelling = cyrillicCapitals[capital];
    if (small) {
        for (char& letter : spelling) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return spelling;
}

// The Latin-1 letters that a base letter and a combining mark (U+0300 to U+036F) written
// after it make, for names written in decomposed form ("e" and U+0301 for "é").
struct Composition {
    char32_t mark;
    const char* bases;
    const char* composed;  // Latin-1, one byte for each base
};
const Composition compositions[] = {
    {0x0300, "AEIOUaeiou", "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
    {0x0301, "AEIOUYaeiouy", "\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
    {0x0302, "AEIOUaeiou", "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
    {0x0303, "ANOano", "\xC3\xD1\xD5\xE3\xF1\xF5"},
    {0x0308, "AEIOUaeiouy", "\xC4\xCB\xCF\xD6\xDC\xE4\xEB\xEF\xF6\xFC\xFF"},
    {0x030A, "Aa", "\xC5\xE5"},
    {0x0327, "Cc", "\xC7\xE7"},
};

bool isCombiningMark(char32_t codePoint) { return codePoint >= 0x0300 && codePoint <= 0x036F; }

// The Latin-1 letter of base with mark, or 0 when Latin-1 has none.
char composedLatin1(char base, char32_t mark) {
    for (const Composition& composition : compositions) {
        if (composition.mark != mark) continue;
        const char* at = std::strchr(composition.bases, base);
        return at == nullptr || base == '\0' ? '\0' : composition.composed[at - composition.bases];
    }
    return '\0';
}

// The length of the UTF-8 sequence that starts at text[i] and its code point; 0 when the
// bytes there are no valid, shortest-form sequence.
size_t decodeUtf8(std::string_view text, size_t i, char32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < shortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

}  // namespace

std::string latin1Spelling(char32_t codePoint) {
    if ((codePoint >= 0x20 && codePoint <= 0x7E) || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return std::string(1, static_cast<char>(codePoint));
    if (codePoint >= 0x0100 && codePoint <= 0x017F) {
        const char letter = latinExtendedA[codePoint - 0x0100];
        return letter == '*' ? ligatureSpelling(codePoint) : std::string(1, letter);
    }
    if (codePoint >= 0x1E00 && codePoint <= 0x1EFF) {
        const char letter = latinExtendedAdditional[codePoint - 0x1E00];
        return letter == '*' ? ligatureSpelling(codePoint) : std::string(1, letter);
    }
    if (codePoint >= 0x0400 && codePoint <= 0x045F) return cyrillicSpelling(codePoint);
    switch (codePoint) {
        case 0x018F: return "E";  // schwa, as in Azerbaijani names
        case 0x0259: return "e";
        case 0x0192: return "f";
        case 0x01A0: return "O";
        case 0x01A1: return "o";
        case 0x01AF: return "U";
        case 0x01B0: return "u";
        case 0x01EA: return "O";  // o with ogonek, as in Dene names (Behchokǫ̀)
        case 0x01EB: return "o";
        case 0x0218: return "S";
        case 0x0219: return "s";
        case 0x021A: return "T";
        case 0x021B: return "t";
        case 0x02BB:  // ʻokina, as in Hawaiʻi
        case 0x02BC:
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x2032: return "'";
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x2033: return "\"";
        case 0x2010:
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2212: return "-";
        case 0x2026: return "...";
        default: return "?";
    }
}

std::string latin1FromUtf8(std::string_view text, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes));
    size_t i = 0;
    bool plainLetterLast = false;
    while (i < text.size()) {
        char32_t codePoint = 0;
        size_t length = decodeUtf8(text, i, codePoint);
        if (length == 0) {
            codePoint = static_cast<unsigned char>(text[i]);
            length = 1;
        }
        // A combining mark joins the plain letter just written where Latin-1 has the two as
        // one letter, and is left out otherwise: the base letter stands for both.
        if (isCombiningMark(codePoint)) {
            const char composed = plainLetterLast ? composedLatin1(out.back(), codePoint) : '\0';
            if (composed != '\0') out.back() = composed;
            plainLetterLast = false;
            i += length;
            continue;
        }
        const std::string spelling = latin1Spelling(codePoint);
        if (out.size() + spelling.size() > maxBytes) break;
        out += spelling;
        plainLetterLast = codePoint < 0x80;
        i += length;
    }
    return out;
}
