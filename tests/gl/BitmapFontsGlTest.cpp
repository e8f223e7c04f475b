// drawBitmapCharacter against freeglut's glutBitmapCharacter in a real GLUT
// window: the same pixels and the same raster advance for every font and character.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <vector>

#include "draw/BitmapFonts.h"
#include "gl/support/GlWindowsTest.h"

namespace {

constexpr int windowSize = 650;  // the main window

class BitmapFontsGlTest : public GlWindowsTest {};

// Clears the main window, draws the characters 1 to 255 in lines of 32 with
// draw, and returns the pixels and the raster x after each line.
std::vector<unsigned char> drawnCharacters(void (*draw)(void*, int), void* font, std::vector<float>& lineEnds) {
    // GL calls act on the current window's context, so this has to come before all of them.
    glutSetWindow(mainWindow);
    glViewport(0, 0, windowSize, windowSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, so raster positions and the advances read back are in window pixels.
    glOrtho(0.0, windowSize, 0.0, windowSize, -1.0, 1.0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    lineEnds.clear();
    // Eight lines: the first holds characters 1 to 32, the last 225 to 255, one short. Their
    // baselines step down from y 620 to 396, all inside the window.
    for (int line = 0; line * 32 < 255; ++line) {
        // Odd unpacking, which both must ignore.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
        glRasterPos2f(3.5f, static_cast<float>(windowSize - 30 - line * 32));
        for (int c = line * 32 + 1; c <= line * 32 + 32 && c <= 255; ++c) draw(font, c);
        GLfloat raster[4];
        // The raster x after the line is the sum of its advances, which also checks characters
        // that light no pixel, such as the space.
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        lineEnds.push_back(raster[0]);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(windowSize) * windowSize * 3);
    // A row is 650 * 3 = 1950 bytes. The default alignment of 4 would pad rows to 1952 and write
    // past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, windowSize, windowSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void throughGlut(void* font, int character) {
    glutBitmapCharacter(font, character);
}

TEST_F(BitmapFontsGlTest, EveryFontDrawsAsGlutDrawsIt) {
    struct Case {
        const char* name;
        void* font;
    };
    const Case cases[] = {
        {"8_BY_13", GLUT_BITMAP_8_BY_13},         {"9_BY_15", GLUT_BITMAP_9_BY_15},
        {"HELVETICA_10", GLUT_BITMAP_HELVETICA_10}, {"HELVETICA_12", GLUT_BITMAP_HELVETICA_12},
        {"HELVETICA_18", GLUT_BITMAP_HELVETICA_18}, {"TIMES_ROMAN_10", GLUT_BITMAP_TIMES_ROMAN_10},
        {"TIMES_ROMAN_24", GLUT_BITMAP_TIMES_ROMAN_24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> glutEnds, ownEnds;
        const std::vector<unsigned char> glutPixels = drawnCharacters(throughGlut, c.font, glutEnds);
        const std::vector<unsigned char> ownPixels = drawnCharacters(drawBitmapCharacter, c.font, ownEnds);
        size_t lit = 0;
        // Counts colour bytes, three to a white pixel, so that two blank pictures cannot pass as
        // equal.
        for (unsigned char value : glutPixels) lit += value != 0;
        EXPECT_GT(lit, 1000u);
        EXPECT_TRUE(glutPixels == ownPixels);
        EXPECT_EQ(glutEnds, ownEnds);
    }
}

TEST_F(BitmapFontsGlTest, NoCharacterOrUnknownFontDrawsNothing) {
    glutSetWindow(mainWindow);
    glRasterPos2f(0.0f, 0.0f);
    GLfloat before[4], after[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
    // 0 and 256 lie just outside the characters 1 to 255 compared above, and the stroke font is no
    // bitmap font. None of these calls, nor the empty string, may move the raster position.
    drawBitmapCharacter(GLUT_BITMAP_HELVETICA_18, 0);
    drawBitmapCharacter(GLUT_BITMAP_HELVETICA_18, 256);
    drawBitmapCharacter(GLUT_STROKE_ROMAN, 'A');
    drawBitmapString(GLUT_BITMAP_HELVETICA_18, "");
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    EXPECT_EQ(before[0], after[0]);
    // The counter-check: an invalid raster position would stay put whatever was drawn, so real
    // text has to move it for the equality above to mean anything.
    drawBitmapString(GLUT_BITMAP_HELVETICA_18, "AB");
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    EXPECT_GT(after[0], before[0]);
}

}  // namespace
