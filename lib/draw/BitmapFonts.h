// The GLUT bitmap fonts, drawn with glBitmap from freeglut's own glyph tables, so
// text looks the same in a GLUT window and in a GL context GLUT never opened
// (tremvis-movie renders without a display, where glutBitmapCharacter would stop
// the process because glutInit never ran).
#pragma once

// Draws one character of a GLUT bitmap font (GLUT_BITMAP_HELVETICA_18 and the
// other GLUT_BITMAP_* names) at the current raster position and advances it by
// the glyph's width, exactly as glutBitmapCharacter does. Characters outside
// 1 to 255 and fonts GLUT does not have draw nothing.
void drawBitmapCharacter(void* font, int character);

// Draws text character by character with drawBitmapCharacter.
void drawBitmapString(void* font, const char* text);

// Where drawBitmapString puts text's pixels, relative to the raster position, in pixels:
// columns [left, left + width), rows [bottom, bottom + height) up from the baseline.
// All zero for a font GLUT does not have. Needs no GL context.
struct BitmapTextBox {
    float left;
    float bottom;
    int width;   // what the raster position advances over
    int height;  // the font's glyph height
};
BitmapTextBox bitmapTextBox(void* font, const char* text);
