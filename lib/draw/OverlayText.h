// Text and shapes laid over a movie's frames after they are drawn: a scalable font
// through FreeType, rendered to coverage masks, and blending into an RGBA picture.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The fonts the overlay uses (Debian's fonts-dejavu-core).
constexpr const char* overlayFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* overlayBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// An RGBA picture, top row first, that the overlay draws on in place.
struct RgbaPicture {
    int width;
    int height;
    uint8_t* pixels;  // width * height * 4 bytes
};

// An RGB colour of the overlay, 0 to 255 a channel.
struct OverlayColour {
    uint8_t red, green, blue;
};

// A line of text as coverage: 0 (none) to 255 (full) a pixel, rows top first. The
// baseline lies baseline rows below the top; width is the pen's advance.
struct TextMask {
    int width = 0;
    int height = 0;
    int baseline = 0;
    std::vector<uint8_t> coverage;
};

// The code points of UTF-8 text; a byte that starts no valid sequence stands for
// itself (Latin-1), so text in either encoding reads.
std::vector<uint32_t> codePoints(const std::string& text);

// One typeface at any pixel size, its glyphs kept once rendered.
class OverlayFont {
public:
    // Opens the font file; when it cannot, opened() is false and why() says so, naming it.
    explicit OverlayFont(const std::string& path);
    ~OverlayFont();
    OverlayFont(const OverlayFont&) = delete;
    OverlayFont& operator=(const OverlayFont&) = delete;

    // Whether the font file was read; a font that was not renders nothing (no pixels, no width).
    bool opened() const { return failure.empty(); }
    const std::string& why() const { return failure; }

    // text rendered with an em of pixelSize pixels; the mask is as tall as the
    // font's ascent plus descent at that size, whatever the text.
    TextMask render(const std::string& text, int pixelSize);
    // The advance of text at pixelSize, without rendering it.
    int textWidth(const std::string& text, int pixelSize);

private:
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0, advance = 0;
        std::vector<uint8_t> coverage;
    };
    const Glyph& glyph(uint32_t codePoint, int pixelSize);
    void setSize(int pixelSize);

    struct FreeType;
    std::unique_ptr<FreeType> freeType;
    int currentSize = 0;
    std::string failure;
    std::map<std::pair<int, uint32_t>, Glyph> glyphs;
};

// Blends colour into picture where mask covers it, with its top left at (left, top);
// what falls outside the picture is left out.
void blendMask(RgbaPicture picture, const TextMask& mask, int left, int top, OverlayColour colour);

// The mask grown by radius pixels in every direction (each pixel the most coverage
// within the square around it), one radius wider on each side: an outline's mask,
// to be blended radius left of and above the text's own place.
TextMask grownMask(const TextMask& mask, int radius);

// Blends colour over the rectangle at opacity 0 to 1, cut to the picture.
void fillRect(RgbaPicture picture, int left, int top, int width, int height, OverlayColour colour, float opacity);
