// OpenGL feedback mode for tests: runs drawing code with nothing rasterised
// and returns every primitive it produced, with window coordinates and colour.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

struct FeedbackVertex {
    float x, y, z;  // window coordinates: pixels from the lower left; z from 0 (near) to 1 (far)
    float red, green, blue, alpha;
};

struct FeedbackPrimitive {
    GLenum token;  // GL_LINE_RESET_TOKEN, GL_LINE_TOKEN, GL_POLYGON_TOKEN, GL_BITMAP_TOKEN, ...
    std::vector<FeedbackVertex> vertices;
};

// Runs draw in GL_FEEDBACK mode (GL_3D_COLOR) in the current context and
// parses what it produced; fails the test if the buffer overflowed.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw, int bufferFloats = 1 << 20);

// The primitives of one kind: lines (reset or not), polygons or bitmaps.
std::vector<FeedbackPrimitive> linesOf(const std::vector<FeedbackPrimitive>& primitives);
std::vector<FeedbackPrimitive> polygonsOf(const std::vector<FeedbackPrimitive>& primitives);
std::vector<FeedbackPrimitive> bitmapsOf(const std::vector<FeedbackPrimitive>& primitives);

// Expects bitmaps[from] on to be the characters of text in font: one bitmap
// per character, each raster position advanced by the previous character's
// width in that font (to a hundredth of a pixel).
void expectTextInFont(const std::vector<FeedbackPrimitive>& bitmaps, size_t from, void* font, const char* text);
