// Feedback buffer parsing: the primitives GL_3D_COLOR feedback mode records, with their
// window coordinates and colours.
#include "gl/support/GlFeedback.h"

#include <gtest/gtest.h>

#include <GL/glut.h>

#include <cstring>

// Runs drawing code in feedback mode, then turns the flat float stream into primitives, which the
// filters pick by token and expectTextInFont compares with GLUT's character widths. The order
// matters: the buffer is registered before the mode starts, and the count returned on leaving it
// bounds the parsing. A GL context must be current, and draw must not change the render mode
// itself.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw, int bufferFloats) {
    std::vector<GLfloat> buffer(static_cast<size_t>(bufferFloats));
    glFeedbackBuffer(bufferFloats, GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode yields the number of floats written, or a negative value on overflow.
    // The expectation does not stop the function, so the loop is then skipped and the caller gets
    // an empty list.
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflowed";

    std::vector<FeedbackPrimitive> primitives;
    GLint at = 0;
    const auto takeVertex = [&](FeedbackPrimitive& primitive) {
        const GLfloat* v = &buffer[static_cast<size_t>(at)];
        primitive.vertices.push_back(FeedbackVertex{v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
        at += 7;
    };
    while (at < used) {
        FeedbackPrimitive primitive{static_cast<GLenum>(buffer[static_cast<size_t>(at++)]), {}};
        switch (primitive.token) {
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            takeVertex(primitive);
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            takeVertex(primitive);
            takeVertex(primitive);
            break;
        case GL_POLYGON_TOKEN: {
            // A polygon states its own vertex count: a triangle takes 2 + 3 * 7 = 23 floats.
            const int count = static_cast<int>(buffer[static_cast<size_t>(at++)]);
            for (int i = 0; i < count; ++i) takeVertex(primitive);
            break;
        }
        case GL_PASS_THROUGH_TOKEN:
            // The marker's one value is skipped, so its primitive is recorded without vertices.
            ++at;
            break;
        default:
            ADD_FAILURE() << "unknown feedback token " << primitive.token;
            // The length of an unknown record cannot be told, so the next token cannot be found.
            return primitives;
        }
        primitives.push_back(primitive);
    }
    return primitives;
}

static std::vector<FeedbackPrimitive> selected(const std::vector<FeedbackPrimitive>& primitives,
                                               std::initializer_list<GLenum> tokens) {
    std::vector<FeedbackPrimitive> chosen;
    for (const FeedbackPrimitive& primitive : primitives) {
        for (GLenum token : tokens) {
            if (primitive.token == token) chosen.push_back(primitive);
        }
    }
    return chosen;
}

std::vector<FeedbackPrimitive> linesOf(const std::vector<FeedbackPrimitive>& primitives) {
    return selected(primitives, {GL_LINE_TOKEN, GL_LINE_RESET_TOKEN});
}

std::vector<FeedbackPrimitive> polygonsOf(const std::vector<FeedbackPrimitive>& primitives) {
    return selected(primitives, {GL_POLYGON_TOKEN});
}

std::vector<FeedbackPrimitive> bitmapsOf(const std::vector<FeedbackPrimitive>& primitives) {
    return selected(primitives, {GL_BITMAP_TOKEN});
}

void expectTextInFont(const std::vector<FeedbackPrimitive>& bitmaps, size_t from, void* font, const char* text) {
    const size_t length = std::strlen(text);
    ASSERT_GE(bitmaps.size(), from + length);
    // Gaps are compared, so text of one character gets only the size check. For "AB" from 3, x of
    // bitmap 4 minus x of bitmap 3 must be the width of 'A'.
    for (size_t i = 1; i < length; ++i) {
        SCOPED_TRACE(testing::Message() << "character " << i << " of \"" << text << "\"");
        const float advance = bitmaps[from + i].vertices[0].x - bitmaps[from + i - 1].vertices[0].x;
        EXPECT_NEAR(advance, static_cast<float>(glutBitmapWidth(font, text[i - 1])), 0.01f);
    }
}
