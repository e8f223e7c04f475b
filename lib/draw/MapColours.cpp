// Colour names and the luminance arithmetic of sRGB.
#include "draw/MapColours.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "draw/QuakeLooks.h"

namespace {

struct NamedColour {
    const char* name;
    unsigned rgb;
};

constexpr NamedColour namedColours[] = {
    {"black", 0x000000},         {"white", 0xffffff},      {"grey", 0x808080},          {"gray", 0x808080},
    {"darkgrey", 0xa9a9a9},      {"darkgray", 0xa9a9a9},   {"lightgrey", 0xd3d3d3},     {"lightgray", 0xd3d3d3},
    {"navy", 0x000080},          {"darkblue", 0x00008b},   {"midnightblue", 0x191970},  {"steelblue", 0x4682b4},
    {"teal", 0x008080},          {"darkslategrey", 0x2f4f4f}, {"darkslategray", 0x2f4f4f}, {"darkgreen", 0x006400},
    {"green", 0x008000},         {"olive", 0x808000},      {"darkolivegreen", 0x556b2f}, {"saddlebrown", 0x8b4513},
    {"sienna", 0xa0522d},        {"tan", 0xd2b48c},        {"wheat", 0xf5deb3},         {"beige", 0xf5f5dc},
    {"khaki", 0xf0e68c},         {"darkkhaki", 0xbdb76b},
};

Colour fromBytes(unsigned rgb) {
    return {((rgb >> 16) & 0xffu) / 255.0f, ((rgb >> 8) & 0xffu) / 255.0f, (rgb & 0xffu) / 255.0f};
}

double linear(float channel) {
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

bool colourOf(std::string_view text, Colour& colour) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!lower.empty() && lower[0] == '#') {
        const std::string digits = lower.substr(1);
        const bool hex = digits.find_first_not_of("0123456789abcdef") == std::string::npos;
        if ((digits.size() != 6 && digits.size() != 3) || !hex) return false;
        const std::string full = digits.size() == 6 ? digits
                                                    : std::string{digits[0], digits[0], digits[1], digits[1], digits[2],
                                                                  digits[2]};
        colour = fromBytes(static_cast<unsigned>(std::stoul(full, nullptr, 16)));
        return true;
    }
    for (const NamedColour& named : namedColours) {
        if (lower == named.name) {
            colour = fromBytes(named.rgb);
            return true;
        }
    }
    return false;
}

double relativeLuminance(const Colour& colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrastRatio(const Colour& a, const Colour& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

float readableDepthDarkEnd(const Colour& background) {
    const auto reads = [&](float fraction) {
        return contrastRatio(viridisColour(fraction), background) >= readableContrast;
    };
    if (reads(viridisDarkEnd)) return viridisDarkEnd;
    if (!reads(1.0f)) return 1.0f;
    // viridis grows lighter all the way, so its contrast with a dark background rises.
    float low = viridisDarkEnd, high = 1.0f;
    for (int i = 0; i < 30; ++i) {
        const float middle = (low + high) / 2.0f;
        (reads(middle) ? high : low) = middle;
    }
    return high;
}
