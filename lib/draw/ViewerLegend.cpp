// The legend drawn in window pixels through an orthographic projection pushed
// over the main camera's, with GLUT's bitmap fonts.
#include "draw/ViewerLegend.h"

#include <GL/glut.h>

#include <algorithm>

#include "draw/BitmapFonts.h"
#include "draw/QuakeLooks.h"
#include "draw/SceneDrawing.h"

namespace {

constexpr Colour panelColour = {0.12f, 0.12f, 0.12f};
constexpr int legendMargin = 8;     // pixels from the window's edges
constexpr int legendPadding = 6;
constexpr int barWidth = 150;
constexpr int barHeight = 10;
constexpr int textHeight = 12;      // GLUT_BITMAP_HELVETICA_12
void* const legendFont = GLUT_BITMAP_HELVETICA_12;

}  // namespace

// The largest cross's half-length in pixels: the panel grows with the zoom.
static int largestCrossHalf(int height, float zoom) {
    const float pixelsPerUnit = crossPixelsPerUnit(height, zoom);
    int maxHalf = 1;
    for (float magnitude : legendMagnitudes)
        maxHalf = std::max(maxHalf, static_cast<int>(magnitude * crossHalfLengthPerMagnitude * pixelsPerUnit + 0.5f));
    return maxHalf;
}

static int legendPanelHeight(int maxHalf) {
    return 2 * legendPadding + 3 * (textHeight + 4) + barHeight + 2 * maxHalf + 8;
}

PixelRect viewerLegendPlace(float zoom, int width, int height) {
    const int panelWidth = barWidth + 2 * legendPadding;
    return {width - legendMargin - panelWidth, legendMargin, panelWidth,
            legendPanelHeight(largestCrossHalf(height, zoom))};
}

void drawLegend(const SceneLooks& looks, int32_t windowDays, float zoom) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    const LegendScale scale = legendScale(looks, windowDays);
    const float pixelsPerUnit = crossPixelsPerUnit(height, zoom);
    const int maxHalf = largestCrossHalf(height, zoom);
    const int panelWidth = barWidth + 2 * legendPadding;
    const int panelHeight = legendPanelHeight(maxHalf);
    const int left = width - legendMargin - panelWidth;
    const int top = height - legendMargin;  // GL rows count up from the foot

    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    setColour(panelColour);
    glBegin(GL_QUADS);
    glVertex2f(left, top - panelHeight);
    glVertex2f(left + panelWidth, top - panelHeight);
    glVertex2f(left + panelWidth, top);
    glVertex2f(left, top);
    glEnd();

    const int barLeft = left + legendPadding;
    int y = top - legendPadding - textHeight;
    setColour(labelColour);
    glRasterPos2f(barLeft, y);
    drawBitmapString(legendFont, scale.heading.c_str());
    y -= 4 + barHeight;
    glBegin(GL_QUADS);
    for (int x = 0; x < barWidth; ++x) {
        setColour(legendScaleColour(looks, static_cast<float>(x) / (barWidth - 1)));
        glVertex2f(barLeft + x, y);
        glVertex2f(barLeft + x + 1, y);
        glVertex2f(barLeft + x + 1, y + barHeight);
        glVertex2f(barLeft + x, y + barHeight);
    }
    glEnd();
    y -= 4 + textHeight;
    setColour(labelColour);
    for (const LegendTick& tick : scale.ticks) {
        const int textWidth = bitmapTextBox(legendFont, tick.text.c_str()).width;
        const int x = std::clamp(barLeft + static_cast<int>(tick.fraction * (barWidth - 1)) - textWidth / 2, barLeft,
                                 barLeft + barWidth - textWidth);
        glRasterPos2f(x, y);
        drawBitmapString(legendFont, tick.text.c_str());
    }
    const int crossY = y - 6 - maxHalf;
    for (int k = 0; k < 3; ++k) {
        const float magnitude = legendMagnitudes[k];
        const float half = magnitude * crossHalfLengthPerMagnitude * pixelsPerUnit;
        const float x = barLeft + barWidth * (2 * k + 1) / 6.0f;
        setColour(looks.colourBy == ColourBy::magnitude ? magnitudeColour((8.0f - magnitude) / 5.0f) : labelColour);
        glBegin(GL_LINES);
        glVertex2f(x - half, crossY);
        glVertex2f(x + half, crossY);
        glVertex2f(x, crossY - half);
        glVertex2f(x, crossY + half);
        glEnd();
        const char* names[3] = {"M3", "M5", "M7"};
        setColour(labelColour);
        glRasterPos2f(x + maxHalf + 3, crossY - 4);
        drawBitmapString(legendFont, names[k]);
    }
    glPopMatrix();
}
