// XWD parsing and the colour classes of the scene.
#include "e2e/support/Screenshot.h"

#include <cstdio>

// Turns the bytes of an XWD dump into a grid of RGB pixels and sorts pixels into the colour
// classes that the tests ask about. parseXwd checks the header and the sizes before it reads an
// image row, then assembles each pixel from its bytes and splits it by the file's three channel
// masks. The classes leave gaps between them, so a mid-grey pixel belongs to none.
bool isBlack(Rgb p) { return p.red < 16 && p.green < 16 && p.blue < 16; }
bool isWhite(Rgb p) { return p.red > 200 && p.green > 200 && p.blue > 200; }
bool isRed(Rgb p) { return p.red > 200 && p.green < 80 && p.blue < 80; }
bool isYellow(Rgb p) { return p.red > 200 && p.green > 200 && p.blue < 80; }
bool isGreen(Rgb p) { return p.red < 60 && p.green > 150 && p.blue < 60; }

Rgb Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{};
    return pixels[static_cast<size_t>(y) * width + x];
}

bool Screenshot::differsFrom(const Screenshot& other) const {
    // An empty picture is no evidence of a change, so a failed capture does not count as a
    // difference. sameShot is false for it too: with an empty picture the two are not opposites.
    if (empty() || other.empty()) return false;
    return width != other.width || height != other.height || pixels != other.pixels;
}

bool Screenshot::savePpm(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (const Rgb& p : pixels) {
        const unsigned char bytes[3] = {p.red, p.green, p.blue};
        std::fwrite(bytes, 1, 3, file);
    }
    // fclose writes out what is still buffered, so a failure of that last write also turns the
    // result false.
    return std::fclose(file) == 0;
}

// The XWD header: 25 big-endian 32-bit fields, then the window name, the
// colour table (12 bytes an entry) and the image rows.
namespace xwd {
enum Field {
    headerSize, fileVersion, pixmapFormat, pixmapDepth, pixmapWidth, pixmapHeight, xOffset,
    byteOrder, bitmapUnit, bitmapBitOrder, bitmapPad, bitsPerPixel, bytesPerLine, visualClass,
    redMask, greenMask, blueMask, bitsPerRgb, colormapEntries, colourCount, fieldCount = 25
};
constexpr uint32_t zPixmap = 2;
constexpr uint32_t lsbFirst = 0;
constexpr size_t colourEntryBytes = 12;
}  // namespace xwd

static uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The 8-bit value of the channel that mask selects.
static uint8_t channel(uint32_t pixel, uint32_t mask) {
    // A zero mask has no set bit for the loop below to stop at.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    // The largest value the channel can hold, used to stretch it to 0..255. Mask 0xF800 gives
    // shift 11 and maximum 31, so a value of 31 becomes 255 and 16 becomes 131.
    const uint32_t maximum = mask >> shift;
    const uint32_t value = (pixel & mask) >> shift;
    return static_cast<uint8_t>(value * 255u / maximum);
}

bool parseXwd(const std::string& data, Screenshot& picture) {
    picture = Screenshot{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (data.size() < xwd::fieldCount * 4) return false;
    uint32_t field[xwd::fieldCount];
    for (int i = 0; i < xwd::fieldCount; ++i) field[i] = bigEndian32(bytes + 4 * i);

    const uint32_t bitsPerPixel = field[xwd::bitsPerPixel];
    if (field[xwd::fileVersion] != 7 || field[xwd::pixmapFormat] != xwd::zPixmap) return false;
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    const size_t width = field[xwd::pixmapWidth];
    const size_t height = field[xwd::pixmapHeight];
    const size_t rowBytes = field[xwd::bytesPerLine];
    const size_t pixelBytes = bitsPerPixel / 8;
    // headerSize already covers the window name, so only the colour table is added: a header of
    // 107 bytes with 256 entries puts the image at 107 + 3072 = 3179.
    const size_t imageStart = size_t(field[xwd::headerSize]) + size_t(field[xwd::colourCount]) * xwd::colourEntryBytes;
    if (width == 0 || height == 0 || rowBytes < width * pixelBytes) return false;
    // The first test keeps the unsigned subtraction from wrapping. Dividing by rowBytes, which the
    // line above has shown to be above zero, avoids multiplying two sizes taken from the file.
    if (imageStart > data.size() || (data.size() - imageStart) / rowBytes < height) return false;

    const bool littleEndian = field[xwd::byteOrder] == xwd::lsbFirst;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(width * height);
    for (size_t y = 0; y < height; ++y) {
        // Rows are rowBytes apart, which may be more than width * pixelBytes; padding at a row's
        // end is skipped this way.
        const unsigned char* row = bytes + imageStart + y * rowBytes;
        for (size_t x = 0; x < width; ++x) {
            const unsigned char* p = row + x * pixelBytes;
            uint32_t pixel = 0;
            for (size_t b = 0; b < pixelBytes; ++b) {
                // Takes the most significant byte first in either order: the little-endian bytes
                // 10 20 30 00 (hex) are read from index 3 down to 0 and give 0x00302010, ready for
                // the masks.
                const size_t index = littleEndian ? pixelBytes - 1 - b : b;
                pixel = (pixel << 8) | p[index];
            }
            picture.pixels[y * width + x] = Rgb{channel(pixel, field[xwd::redMask]),
                                                channel(pixel, field[xwd::greenMask]),
                                                channel(pixel, field[xwd::blueMask])};
        }
    }
    return true;
}

bool sameShot(const Screenshot& a, const Screenshot& b) { return !a.empty() && !b.empty() && !a.differsFrom(b); }

// An empty picture fails on the first colour, as count finds nothing in it; an empty list of
// colours gives true.
bool showsAllOf(const Screenshot& shot, std::initializer_list<bool (*)(Rgb)> colours) {
    for (bool (*colour)(Rgb) : colours) {
        if (shot.count(0, 0, shot.width, shot.height, colour) == 0) return false;
    }
    return true;
}
