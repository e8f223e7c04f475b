// The marks through an orthographic projection of the viewport's pixels, pushed
// over whatever projection is in force and popped again.
#include "draw/WindowMarks.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>

#include "draw/BitmapFonts.h"

namespace {

constexpr Colour panelColour = {0.1f, 0.1f, 0.15f};
constexpr Colour panelTextColour = {1.0f, 1.0f, 1.0f};
constexpr int panelMargin = 6;
constexpr int panelPadding = 5;

// Pushes a projection in which one unit is one pixel of the viewport; returns its size.
void pushPixelProjection(int& width, int& height) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width = viewport[2];
    height = viewport[3];
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
}

}  // namespace

void drawPickRing(double x, double y) {
    int width = 0, height = 0;
    pushPixelProjection(width, height);
    setColour(pickRingColour);
    constexpr int segments = 32;
    for (double radius : {pickRingRadiusPixels, pickRingRadiusPixels + 1.0}) {
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < segments; ++k) {
            const double angle = 2.0 * M_PI * k / segments;
            glVertex2d(x + radius * std::cos(angle), y + radius * std::sin(angle));
        }
        glEnd();
    }
    glPopMatrix();
}

int drawTextPanel(const std::vector<std::string>& lines, void* font, int top) {
    if (lines.empty()) return top;
    int width = 0, height = 0;
    pushPixelProjection(width, height);
    const int lineHeight = bitmapTextBox(font, "Mg").height + 3;
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, bitmapTextBox(font, line.c_str()).width);
    const int left = panelMargin;
    const int upper = height - top - panelMargin;
    const int lower = upper - 2 * panelPadding - lineHeight * static_cast<int>(lines.size());
    setColour(panelColour);
    glBegin(GL_QUADS);
    glVertex2i(left, lower);
    glVertex2i(left + widest + 2 * panelPadding, lower);
    glVertex2i(left + widest + 2 * panelPadding, upper);
    glVertex2i(left, upper);
    glEnd();
    setColour(panelTextColour);
    for (size_t k = 0; k < lines.size(); ++k) {
        glRasterPos2i(left + panelPadding, upper - panelPadding - lineHeight * static_cast<int>(k + 1) + 3);
        drawBitmapString(font, lines[k].c_str());
    }
    glPopMatrix();
    return height - lower;
}
