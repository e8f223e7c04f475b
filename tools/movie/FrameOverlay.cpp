// The overlay's layout in proportion to the frame, and its drawing: outlined
// white text that reads over any picture, and a legend on a dark panel.
#include "movie/FrameOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/ToolError.h"
#include "draw/Cameras.h"
#include "draw/SceneDrawing.h"

namespace {

constexpr OverlayColour white = {255, 255, 255};
constexpr OverlayColour outlineColour = {0, 0, 0};
constexpr OverlayColour panelColour = {0, 0, 0};
constexpr float panelOpacity = 0.65f;

int proportion(int frameHeight, double share) {
    return std::max(1, static_cast<int>(std::lround(frameHeight * share)));
}

OverlayColour overlayColour(const Colour& colour) {
    const auto channel = [](float value) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(colour.red), channel(colour.green), channel(colour.blue)};
}

std::string numberText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

// The legend's text lines stand this many ems apart.
constexpr double legendLineEms = 1.25;

}  // namespace

bool overlayShowsAnything(const OverlayContent& content) {
    return !content.title.empty() || !content.subtitle.empty() || content.dateStamp || content.legend ||
           !content.viewName.empty();
}

OverlaySizes overlaySizes(int frameHeight) {
    return {proportion(frameHeight, 0.025), proportion(frameHeight, 0.05), proportion(frameHeight, 0.0325),
            proportion(frameHeight, 0.055), proportion(frameHeight, 0.024)};
}

std::string dateStampText(const CalendarDate& end) {
    static const char* const months[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* month = end.month >= 1 && end.month <= 12 ? months[end.month] : "?";
    char text[48];
    std::snprintf(text, sizeof text, "%d %s %d", static_cast<int>(end.day), month, static_cast<int>(end.year));
    return text;
}


LegendGeometry legendGeometry(int frameWidth, int frameHeight, int top, int headingWidth, float pixelsPerUnit) {
    const OverlaySizes sizes = overlaySizes(frameHeight);
    const int em = sizes.legend;
    const int pad = proportion(em, 0.6);
    const int line = proportion(em, legendLineEms);
    const int barWidth = std::max(9 * em, headingWidth);
    LegendGeometry geometry;
    geometry.lineWidth = std::max(1, static_cast<int>(std::lround(frameHeight / 650.0)));
    int maxHalf = 1;
    for (float magnitude : legendMagnitudes)
        maxHalf = std::max(maxHalf, static_cast<int>(std::lround(magnitude * crossHalfLengthPerMagnitude *
                                                                 pixelsPerUnit)));
    const int panelWidth = barWidth + 2 * pad;
    const int left = frameWidth - sizes.margin - panelWidth;
    geometry.headingLeft = left + pad;
    geometry.headingTop = top + pad;
    geometry.bar = {left + pad, geometry.headingTop + line, barWidth, proportion(em, 0.9)};
    geometry.ticksTop = geometry.bar.top + geometry.bar.height + proportion(em, 0.15);
    const int crossRowTop = geometry.ticksTop + line + proportion(em, 0.5);
    const int centreY = crossRowTop + maxHalf;
    for (int k = 0; k < 3; ++k) {
        const float magnitude = legendMagnitudes[k];
        geometry.crosses.push_back(
            {magnitude, left + pad + barWidth * (2 * k + 1) / 6, centreY,
             std::max(1, static_cast<int>(std::lround(magnitude * crossHalfLengthPerMagnitude * pixelsPerUnit)))});
    }
    geometry.crossNamesTop = centreY + maxHalf + proportion(em, 0.3);
    const int bottom = geometry.crossNamesTop + line + pad;
    geometry.panel = {left, top, panelWidth, bottom - top};
    return geometry;
}

int fittedTextSize(int width, int size, int room, int smallest) {
    if (width <= room) return size;
    const int fitted = room > 0 ? static_cast<int>(static_cast<long long>(size) * room / width) : 0;
    return std::clamp(fitted, std::min(smallest, size), size);
}

FrameOverlay::FrameOverlay(const OverlayContent& content, int frameWidth, int frameHeight)
    : content(content), width(frameWidth), height(frameHeight), sizes(overlaySizes(frameHeight)),
      regular(overlayFontPath), bold(overlayBoldFontPath) {
    for (const OverlayFont* font : {&regular, &bold})
        if (!font->opened()) throw ToolError(exitFileError, font->why());
    outlineRadius = std::max(1, static_cast<int>(std::lround(frameHeight / 540.0)));
    // The right side of the top: the stamp, as wide as the widest month makes it (the
    // digits are all one width), or without one the legend's panel.
    int rightWidth = 0;
    int stampHeight = 0;
    if (content.dateStamp) {
        static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (const char* month : months)
            rightWidth = std::max(rightWidth, bold.textWidth(std::string("28 ") + month + " 2000", sizes.stamp));
        stampHeight = bold.render("0", sizes.stamp).height;
    } else if (content.legend) {
        const int headingWidth = regular.textWidth(legendScale(content.looks, content.windowDays).heading, sizes.legend);
        rightWidth = legendGeometry(width, height, sizes.margin, headingWidth,
                                    crossPixelsPerUnit(std::min(width, height), content.zoom))
                         .panel.width;
    }
    const int room = rightWidth > 0 ? width - 3 * sizes.margin - rightWidth : width - 2 * sizes.margin;
    placed.titleSize = sizes.title;
    placed.subtitleSize = sizes.subtitle;
    bool fits = true;
    if (!content.title.empty()) {
        placed.titleSize =
            fittedTextSize(bold.textWidth(content.title, sizes.title), sizes.title, room, sizes.subtitle);
        fits = fits && bold.textWidth(content.title, placed.titleSize) <= room;
    }
    if (!content.subtitle.empty()) {
        placed.subtitleSize =
            fittedTextSize(regular.textWidth(content.subtitle, sizes.subtitle), sizes.subtitle, room, sizes.legend);
        fits = fits && regular.textWidth(content.subtitle, placed.subtitleSize) <= room;
    }
    // Below the right side, the title and subtitle have the frame's width, and shrink
    // to it as far as they must.
    if (!fits) {
        const int fullRoom = width - 2 * sizes.margin;
        if (!content.title.empty())
            placed.titleSize = fittedTextSize(bold.textWidth(content.title, sizes.title), sizes.title, fullRoom, 1);
        if (!content.subtitle.empty())
            placed.subtitleSize =
                fittedTextSize(regular.textWidth(content.subtitle, sizes.subtitle), sizes.subtitle, fullRoom, 1);
    }
    int below = sizes.margin;
    if (!content.title.empty()) {
        title = bold.render(content.title, placed.titleSize);
        titleOutline = grownMask(title, outlineRadius);
        placed.title = {sizes.margin, below, title.width, title.height};
        below += title.height;
    }
    if (!content.subtitle.empty()) {
        subtitle = regular.render(content.subtitle, placed.subtitleSize);
        subtitleOutline = grownMask(subtitle, outlineRadius);
        placed.subtitle = {sizes.margin, below, subtitle.width, subtitle.height};
        below += subtitle.height;
    }
    if (!content.viewName.empty()) {
        viewName = regular.render(content.viewName, sizes.subtitle);
        viewNameOutline = grownMask(viewName, outlineRadius);
    }
    const int rightTop = fits ? sizes.margin : below + sizes.margin / 2;
    if (content.dateStamp) placed.stamp = {width - sizes.margin - rightWidth, rightTop, rightWidth, stampHeight};
    placed.legendTop = content.dateStamp ? rightTop + proportion(sizes.stamp, 1.3) + sizes.margin / 2 : rightTop;
    if (content.legend) {
        const int headingWidth =
            regular.textWidth(legendScale(content.looks, content.windowDays).heading, sizes.legend);
        placed.legend = legendGeometry(width, height, placed.legendTop, headingWidth,
                                       crossPixelsPerUnit(std::min(width, height), content.zoom))
                            .panel;
    }
}

void FrameOverlay::drawOutlined(RgbaPicture picture, const TextMask& text, const TextMask& outline, int left,
                                int top) {
    blendMask(picture, outline, left - outlineRadius, top - outlineRadius, outlineColour);
    blendMask(picture, text, left, top, white);
}

void FrameOverlay::drawLegend(RgbaPicture picture) {
    const LegendScale scale = legendScale(content.looks, content.windowDays);
    const int em = sizes.legend;
    const TextMask heading = regular.render(scale.heading, em);
    const LegendGeometry geometry =
        legendGeometry(width, height, placed.legendTop, heading.width,
                       crossPixelsPerUnit(std::min(width, height), content.zoom));
    fillRect(picture, geometry.panel.left, geometry.panel.top, geometry.panel.width, geometry.panel.height,
             panelColour, panelOpacity);
    blendMask(picture, heading, geometry.headingLeft, geometry.headingTop, white);
    const PixelRect& bar = geometry.bar;
    for (int x = 0; x < bar.width; ++x) {
        const float fraction = bar.width > 1 ? static_cast<float>(x) / static_cast<float>(bar.width - 1) : 0.0f;
        fillRect(picture, bar.left + x, bar.top, 1, bar.height,
                 overlayColour(legendScaleColour(content.looks, fraction)), 1.0f);
    }
    for (const LegendTick& tick : scale.ticks) {
        const TextMask number = regular.render(tick.text, em);
        const int centre = bar.left + static_cast<int>(std::lround(tick.fraction * (bar.width - 1)));
        const int left = std::clamp(centre - number.width / 2, bar.left, bar.left + bar.width - number.width);
        blendMask(picture, number, left, geometry.ticksTop, white);
    }
    const int line = geometry.lineWidth;
    for (const LegendCross& cross : geometry.crosses) {
        const OverlayColour colour = content.looks.colourBy == ColourBy::magnitude
                                         ? overlayColour(magnitudeColour((8.0f - cross.magnitude) / 5.0f))
                                         : white;
        fillRect(picture, cross.centreX - cross.halfLength, cross.centreY - line / 2, 2 * cross.halfLength + 1, line,
                 colour, 1.0f);
        fillRect(picture, cross.centreX - line / 2, cross.centreY - cross.halfLength, line, 2 * cross.halfLength + 1,
                 colour, 1.0f);
        const TextMask name = regular.render("M" + numberText(cross.magnitude), em);
        blendMask(picture, name, cross.centreX - name.width / 2, geometry.crossNamesTop, white);
    }
}

void FrameOverlay::draw(RgbaPicture picture, const CalendarDate& windowEnd) {
    if (!content.title.empty()) drawOutlined(picture, title, titleOutline, placed.title.left, placed.title.top);
    if (!content.subtitle.empty())
        drawOutlined(picture, subtitle, subtitleOutline, placed.subtitle.left, placed.subtitle.top);
    if (content.dateStamp) {
        const TextMask stamp = bold.render(dateStampText(windowEnd), sizes.stamp);
        drawOutlined(picture, stamp, grownMask(stamp, outlineRadius),
                     placed.stamp.left + placed.stamp.width - stamp.width, placed.stamp.top);
    }
    if (content.legend) drawLegend(picture);
    if (!content.viewName.empty())
        drawOutlined(picture, viewName, viewNameOutline, sizes.margin, height - sizes.margin - viewName.height);
}

std::vector<PixelRect> FrameOverlay::takenPlaces() const {
    std::vector<PixelRect> taken;
    for (const PixelRect& rect : {placed.title, placed.subtitle, placed.stamp, placed.legend})
        if (rect.width > 0 && rect.height > 0) taken.push_back(rect);
    return taken;
}
