// UTF-8 to Latin-1 with a transliteration of the Latin letters Latin-1 lacks.
#include "import/output/Latin1Names.h"

#include <algorithm>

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
        default: return "?";
    }
}

// Vietnamese letters of U+1EA0 to U+1EF9 come in capital and small pairs, grouped by base.
char vietnameseBase(char32_t codePoint) {
    const bool capital = codePoint % 2 == 0;
    const auto pick = [capital](char upper) { return capital ? upper : static_cast<char>(upper + ('a' - 'A')); };
    if (codePoint <= 0x1EB7) return pick('A');
    if (codePoint <= 0x1EC7) return pick('E');
    if (codePoint <= 0x1ECB) return pick('I');
    if (codePoint <= 0x1EE3) return pick('O');
    if (codePoint <= 0x1EF1) return pick('U');
    return pick('Y');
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
    if (codePoint >= 0x1EA0 && codePoint <= 0x1EF9) return std::string(1, vietnameseBase(codePoint));
    switch (codePoint) {
        case 0x0192: return "f";
        case 0x01A0: return "O";
        case 0x01A1: return "o";
        case 0x01AF: return "U";
        case 0x01B0: return "u";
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
    while (i < text.size()) {
        char32_t codePoint = 0;
        size_t length = decodeUtf8(text, i, codePoint);
        if (length == 0) {
            codePoint = static_cast<unsigned char>(text[i]);
            length = 1;
        }
        const std::string spelling = latin1Spelling(codePoint);
        if (out.size() + spelling.size() > maxBytes) break;
        out += spelling;
        i += length;
    }
    return out;
}
