// GLUT's bitmap fonts without GLUT: freeglut keeps every glyph as a byte
// table (width, then rows bottom up, one bit a pixel) in exported data, and its
// glutBitmapCharacter is one glBitmap call on that table; this is the same call.
#include "draw/BitmapFonts.h"

#include <GL/glut.h>

namespace {

// freeglut's font record, laid out as freeglut 3 declares it.
struct FreeglutFont {
    char* name;
    int quantity;  // characters in the table
    int height;    // pixels, the same for every glyph
    const GLubyte** characters;
    float xorig, yorig;
};

}  // namespace

extern "C" {
extern FreeglutFont fgFontFixed8x13;
extern FreeglutFont fgFontFixed9x15;
extern FreeglutFont fgFontHelvetica10;
extern FreeglutFont fgFontHelvetica12;
extern FreeglutFont fgFontHelvetica18;
extern FreeglutFont fgFontTimesRoman10;
extern FreeglutFont fgFontTimesRoman24;
}

static const FreeglutFont* fontTable(void* font) {
    if (font == GLUT_BITMAP_8_BY_13) return &fgFontFixed8x13;
    if (font == GLUT_BITMAP_9_BY_15) return &fgFontFixed9x15;
    if (font == GLUT_BITMAP_HELVETICA_10) return &fgFontHelvetica10;
    if (font == GLUT_BITMAP_HELVETICA_12) return &fgFontHelvetica12;
    if (font == GLUT_BITMAP_HELVETICA_18) return &fgFontHelvetica18;
    if (font == GLUT_BITMAP_TIMES_ROMAN_10) return &fgFontTimesRoman10;
    if (font == GLUT_BITMAP_TIMES_ROMAN_24) return &fgFontTimesRoman24;
    return nullptr;
}

void drawBitmapCharacter(void* font, int character) {
    const FreeglutFont* table = fontTable(font);
    if (table == nullptr || character < 1 || character > 255 || character >= table->quantity) return;
    const GLubyte* glyph = table->characters[character];
    // The glyph rows are tightly packed bytes, whatever unpacking the caller set.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBitmap(glyph[0], table->height, table->xorig, table->yorig, static_cast<float>(glyph[0]), 0.0f, glyph + 1);
    glPopClientAttrib();
}

BitmapTextBox bitmapTextBox(void* font, const char* text) {
    const FreeglutFont* table = fontTable(font);
    if (table == nullptr) return BitmapTextBox{0.0f, 0.0f, 0, 0};
    BitmapTextBox box{-table->xorig, -table->yorig, 0, table->height};
    for (const char* c = text; *c != '\0'; ++c) {
        const int character = static_cast<unsigned char>(*c);
        if (character < table->quantity) box.width += table->characters[character][0];
    }
    return box;
}

void drawBitmapString(void* font, const char* text) {
    for (const char* c = text; *c != '\0'; ++c) drawBitmapCharacter(font, static_cast<unsigned char>(*c));
}
