// A window's picture as an RGB pixel grid, read from xwd's output, with the
// few questions e2e tests ask of it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};

// Colour classes of the scene, loose enough for anti-aliasing-free Mesa lines.
bool isBlack(Rgb pixel);
bool isWhite(Rgb pixel);   // coast lines, city labels
bool isRed(Rgb pixel);     // magnitude 8 and above, the status texts
bool isYellow(Rgb pixel);  // magnitude 3 and below
bool isGreen(Rgb pixel);   // city squares (0, 0.8, 0)

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top left

    bool empty() const { return pixels.empty(); }
    // The pixel at column x, row y (from the top left); black outside the picture.
    Rgb at(int x, int y) const;
    // How many pixels of the rectangle [x0, x1) x [y0, y1) (clipped to the picture) match.
    template <typename Match>
    int count(int x0, int y0, int x1, int y1, Match match) const;
    // Whether a matching pixel lies within radius pixels (a square) of (x, y).
    template <typename Match>
    bool anyNear(int x, int y, int radius, Match match) const {
        return count(x - radius, y - radius, x + radius + 1, y + radius + 1, match) > 0;
    }
    // Whether both pictures have a size and differ in size or in any pixel.
    bool differsFrom(const Screenshot& other) const;
    // Writes the picture as a binary PPM (for looking at a failure).
    bool savePpm(const std::string& path) const;
};

// Both pictures have a size and are the same, pixel for pixel.
bool sameShot(const Screenshot& a, const Screenshot& b);

// Some pixel of the picture matches each of the colour classes: with classes the
// scene draws first and last, a fully drawn frame.
bool showsAllOf(const Screenshot& shot, std::initializer_list<bool (*)(Rgb)> colours);

// Rows of the status band at the foot of the main window, where the magnitude and
// the dates stand in red on black.
constexpr int statusBandRows = 33;

// Parses an XWD file (as xwd -silent writes it): ZPixmap, 24 or 32 bits per
// pixel, either byte order. False, with picture left empty, for anything else.
bool parseXwd(const std::string& data, Screenshot& picture);

template <typename Match>
int Screenshot::count(int x0, int y0, int x1, int y1, Match match) const {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > width) x1 = width;
    if (y1 > height) y1 = height;
    int matches = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (match(pixels[static_cast<size_t>(y) * width + x])) ++matches;
        }
    }
    return matches;
}
