// FreeType's glyphs, kept by size and code point, set side by side on the baseline
// with the font's kerning, and blended into frames as coverage.
#include "draw/OverlayText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>


struct OverlayFont::FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> points;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = byte(i);
        int length = 0;
        uint32_t point = lead;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07u;
        }
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const uint8_t next = byte(i + static_cast<size_t>(k));
            valid = (next & 0xC0u) == 0x80u;
            point = (point << 6) | (next & 0x3Fu);
        }
        // Overlong forms and surrogates are no UTF-8: the lead byte stands for itself.
        if (valid && ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
                      (point >= 0xD800 && point <= 0xDFFF)))
            valid = false;
        if (valid) {
            points.push_back(point);
            i += static_cast<size_t>(length);
        } else {
            points.push_back(lead);
            ++i;
        }
    }
    return points;
}

OverlayFont::OverlayFont(const std::string& path) : freeType(std::make_unique<FreeType>()) {
    if (FT_Init_FreeType(&freeType->library) != 0) {
        freeType->library = nullptr;
        failure = "FreeType did not start";
        return;
    }
    if (FT_New_Face(freeType->library, path.c_str(), 0, &freeType->face) != 0) {
        freeType->face = nullptr;
        failure = "cannot read the font " + path + " (Debian's fonts-dejavu-core holds it)";
    }
}

OverlayFont::~OverlayFont() {
    if (freeType->face != nullptr) FT_Done_Face(freeType->face);
    if (freeType->library != nullptr) FT_Done_FreeType(freeType->library);
}

void OverlayFont::setSize(int pixelSize) {
    if (pixelSize == currentSize) return;
    FT_Set_Pixel_Sizes(freeType->face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize = pixelSize;
}

const OverlayFont::Glyph& OverlayFont::glyph(uint32_t codePoint, int pixelSize) {
    const auto key = std::make_pair(pixelSize, codePoint);
    const auto found = glyphs.find(key);
    if (found != glyphs.end()) return found->second;
    Glyph made;
    if (freeType->face != nullptr) setSize(pixelSize);
    if (freeType->face != nullptr && FT_Load_Char(freeType->face, codePoint, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = freeType->face->glyph;
        made.left = slot->bitmap_left;
        made.top = slot->bitmap_top;
        made.width = static_cast<int>(slot->bitmap.width);
        made.rows = static_cast<int>(slot->bitmap.rows);
        made.advance = static_cast<int>(slot->advance.x >> 6);
        made.coverage.resize(static_cast<size_t>(made.width) * made.rows);
        for (int y = 0; y < made.rows; ++y)
            std::copy_n(slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch, made.width,
                        made.coverage.begin() + static_cast<ptrdiff_t>(y) * made.width);
    }
    return glyphs.emplace(key, std::move(made)).first->second;
}

int OverlayFont::textWidth(const std::string& text, int pixelSize) {
    int width = 0;
    for (uint32_t point : codePoints(text)) width += glyph(point, pixelSize).advance;
    return width;
}

TextMask OverlayFont::render(const std::string& text, int pixelSize) {
    if (freeType->face == nullptr) return TextMask{};
    setSize(pixelSize);
    const FT_Size_Metrics& metrics = freeType->face->size->metrics;
    TextMask mask;
    mask.baseline = static_cast<int>((metrics.ascender + 63) >> 6);
    mask.height = mask.baseline + static_cast<int>((-metrics.descender + 63) >> 6);
    const std::vector<uint32_t> points = codePoints(text);
    mask.width = textWidth(text, pixelSize);
    mask.coverage.assign(static_cast<size_t>(mask.width) * mask.height, 0);
    int pen = 0;
    for (uint32_t point : points) {
        const Glyph& g = glyph(point, pixelSize);
        for (int y = 0; y < g.rows; ++y) {
            const int row = mask.baseline - g.top + y;
            if (row < 0 || row >= mask.height) continue;
            for (int x = 0; x < g.width; ++x) {
                const int column = pen + g.left + x;
                if (column < 0 || column >= mask.width) continue;
                uint8_t& cell = mask.coverage[static_cast<size_t>(row) * mask.width + column];
                cell = std::max(cell, g.coverage[static_cast<size_t>(y) * g.width + x]);
            }
        }
        pen += g.advance;
    }
    return mask;
}

static void blendPixel(uint8_t* pixel, OverlayColour colour, int alpha) {
    pixel[0] = static_cast<uint8_t>((colour.red * alpha + pixel[0] * (255 - alpha) + 127) / 255);
    pixel[1] = static_cast<uint8_t>((colour.green * alpha + pixel[1] * (255 - alpha) + 127) / 255);
    pixel[2] = static_cast<uint8_t>((colour.blue * alpha + pixel[2] * (255 - alpha) + 127) / 255);
}

void blendMask(RgbaPicture picture, const TextMask& mask, int left, int top, OverlayColour colour) {
    const int firstRow = std::max(0, -top), endRow = std::min(mask.height, picture.height - top);
    const int firstColumn = std::max(0, -left), endColumn = std::min(mask.width, picture.width - left);
    for (int y = firstRow; y < endRow; ++y) {
        const uint8_t* in = mask.coverage.data() + static_cast<size_t>(y) * mask.width;
        uint8_t* out = picture.pixels + (static_cast<size_t>(top + y) * picture.width + left) * 4;
        for (int x = firstColumn; x < endColumn; ++x)
            if (in[x] != 0) blendPixel(out + 4 * x, colour, in[x]);
    }
}

TextMask grownMask(const TextMask& mask, int radius) {
    TextMask grown;
    grown.width = mask.width + 2 * radius;
    grown.height = mask.height + 2 * radius;
    grown.baseline = mask.baseline + radius;
    // Across the rows first, then down the columns: the square's maximum in two passes.
    std::vector<uint8_t> across(static_cast<size_t>(grown.width) * mask.height, 0);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < grown.width; ++x) {
            uint8_t most = 0;
            for (int k = std::max(0, x - 2 * radius); k <= std::min(mask.width - 1, x); ++k)
                most = std::max(most, mask.coverage[static_cast<size_t>(y) * mask.width + k]);
            across[static_cast<size_t>(y) * grown.width + x] = most;
        }
    grown.coverage.assign(static_cast<size_t>(grown.width) * grown.height, 0);
    for (int y = 0; y < grown.height; ++y)
        for (int x = 0; x < grown.width; ++x) {
            uint8_t most = 0;
            for (int k = std::max(0, y - 2 * radius); k <= std::min(mask.height - 1, y); ++k)
                most = std::max(most, across[static_cast<size_t>(k) * grown.width + x]);
            grown.coverage[static_cast<size_t>(y) * grown.width + x] = most;
        }
    return grown;
}

void fillRect(RgbaPicture picture, int left, int top, int width, int height, OverlayColour colour, float opacity) {
    const int alpha = static_cast<int>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    const int x0 = std::max(0, left), x1 = std::min(picture.width, left + width);
    const int y0 = std::max(0, top), y1 = std::min(picture.height, top + height);
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = picture.pixels + static_cast<size_t>(y) * picture.width * 4;
        for (int x = x0; x < x1; ++x) blendPixel(row + 4 * x, colour, alpha);
    }
}
