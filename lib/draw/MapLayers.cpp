// The map's layers: the sizes read from the viewport and the matrices in force, the
// shapes from the pure helpers of MapGeometry, then immediate-mode primitives at z = 0.
#include "draw/MapLayers.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "draw/MapGeometry.h"
#include "draw/OverlayText.h"

double pixelsPerSceneUnit(const Matrix4& transform, int width, int height) {
    const ScreenPoint origin = projectedPoint(transform, 0.0, 0.0, 0.0, width, height);
    const ScreenPoint east = projectedPoint(transform, 1.0, 0.0, 0.0, width, height);
    const ScreenPoint north = projectedPoint(transform, 0.0, 1.0, 0.0, width, height);
    if (!origin.inFront || !east.inFront || !north.inFront) return 0.0;
    return std::max(std::hypot(east.x - origin.x, east.y - origin.y),
                    std::hypot(north.x - origin.x, north.y - origin.y));
}

Graticule pictureGraticule(const MapLooks& looks, float centreX, float centreY, const Matrix4& transform, int width,
                           int height) {
    const SceneBounds& b = looks.bounds;
    if (b.empty) return Graticule{graticuleSteps[0], {}};
    double span = std::max(b.maxX - b.minX, b.maxY - b.minY);
    const double pixelsPerUnit = pixelsPerSceneUnit(transform, width, height);
    if (pixelsPerUnit > 0.0) span = std::min(span, std::max(width, height) / pixelsPerUnit);
    const double step = graticuleStep(span);
    return Graticule{step,
                     graticuleLines(b.minX + centreX, b.minY + centreY, b.maxX + centreX, b.maxY + centreY, step)};
}

namespace {

// The frame's size, the pixels a scene unit spans and the whole transformation, from the
// GL state in force.
struct DrawnScale {
    int width;
    int height;
    double pixelsPerUnit;
    Matrix4 transform;
};

DrawnScale drawnScale() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    DrawnScale scale{viewport[2], viewport[3], 0.0, {}};
    glGetDoublev(GL_PROJECTION_MATRIX, scale.transform.m);
    scale.pixelsPerUnit = pixelsPerSceneUnit(scale.transform, viewport[2], viewport[3]);
    return scale;
}

// The sea is the whole view behind the map. A clear of the viewport's box, not a
// quadrilateral over it: at full HD a shaded quadrilateral costs the software renderer
// as much as the rest of the map. Each channel is first taken to the byte a fragment of
// that colour would write (rounded half to even, as the renderer converts colours), so
// that the clear's own conversion, whichever way it rounds a half, writes the same byte.
void drawSea(const Colour& colour) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLboolean wasScissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissor[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    GLfloat clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    // Within the viewport, and within the scissor box where one is in force (a frame of
    // several views clips each to its own box).
    GLint left = viewport[0], bottom = viewport[1];
    GLint right = viewport[0] + viewport[2], top = viewport[1] + viewport[3];
    if (wasScissored) {
        left = std::max(left, scissor[0]);
        bottom = std::max(bottom, scissor[1]);
        right = std::min(right, scissor[0] + scissor[2]);
        top = std::min(top, scissor[1] + scissor[3]);
    }
    if (right > left && top > bottom) {
        const auto asByte = [](float channel) {
            return static_cast<float>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f) / 255.0f);
        };
        glScissor(left, bottom, right - left, top - bottom);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(asByte(colour.red), asByte(colour.green), asByte(colour.blue), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        if (!wasScissored) glDisable(GL_SCISSOR_TEST);
    }
}

void drawLand(const std::vector<float>& triangles, const Colour& colour) {
    setColour(colour);
    glBegin(GL_TRIANGLES);
    for (size_t i = 0; i + 1 < triangles.size(); i += 2) glVertex3f(triangles[i], triangles[i + 1], 0.0f);
    glEnd();
}

void drawGraticule(const MapLooks& looks, float centreX, float centreY, const DrawnScale& scale) {
    const Graticule graticule = pictureGraticule(looks, centreX, centreY, scale.transform, scale.width, scale.height);
    setColour(graticuleColour);
    glLineWidth(mapLineWidth(scale.height));
    glBegin(GL_LINES);
    for (const GraticuleLine& line : graticule.lines) {
        const float at = static_cast<float>(line.degrees) - (line.meridian ? centreX : centreY);
        const float from = static_cast<float>(line.from) - (line.meridian ? centreY : centreX);
        const float to = static_cast<float>(line.to) - (line.meridian ? centreY : centreX);
        if (line.meridian) {
            glVertex3f(at, from, 0.0f);
            glVertex3f(at, to, 0.0f);
        } else {
            glVertex3f(from, at, 0.0f);
            glVertex3f(to, at, 0.0f);
        }
    }
    glEnd();
    glLineWidth(1.0f);
}

void drawPlates(const PlateBoundaries& plates, const DrawnScale& scale) {
    setColour(plateColour);
    glLineWidth(mapLineWidth(scale.height));
    for (const PlateLine& line : plates.lines) {
        glBegin(GL_LINE_STRIP);
        for (int i = line.first; i < line.first + line.count; ++i)
            glVertex3f(plates.points[static_cast<size_t>(i)].x, plates.points[static_cast<size_t>(i)].y, 0.0f);
        glEnd();
    }
    glLineWidth(1.0f);
    if (!(scale.pixelsPerUnit > 0.0)) return;
    const float size = static_cast<float>(toothShareOfHeight * scale.height / scale.pixelsPerUnit);
    glBegin(GL_TRIANGLES);
    for (const PlateLine& line : plates.lines) {
        const std::vector<float> teeth = subductionTeeth(&plates.points[static_cast<size_t>(line.first)], line.count,
                                                         line.upper, size, size * toothSpacing);
        for (size_t i = 0; i + 1 < teeth.size(); i += 2) glVertex3f(teeth[i], teeth[i + 1], 0.0f);
    }
    glEnd();
}

}  // namespace

void drawMapUnderlay(const MapLooks& looks, float centreX, float centreY) {
    if (mapLooksArePlain(looks)) return;
    const DrawnScale scale = drawnScale();
    if (looks.fillsSea) drawSea(looks.seaColour);
    if (looks.fillsLand && looks.landTriangles != nullptr) drawLand(*looks.landTriangles, looks.landColour);
    if (looks.graticule) drawGraticule(looks, centreX, centreY, scale);
    if (looks.plates != nullptr) drawPlates(*looks.plates, scale);
}

void layOverDrawnPicture(int width, int height, const std::function<void(RgbaPicture)>& lay) {
    if (width <= 0 || height <= 0) return;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> drawn(row * static_cast<size_t>(height)), picture(drawn.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
    // GL's rows run up from the foot; the overlay's down from the top.
    for (int y = 0; y < height; ++y)
        std::copy_n(drawn.data() + row * static_cast<size_t>(height - 1 - y), row, picture.data() + row * y);
    lay(RgbaPicture{width, height, picture.data()});
    for (int y = 0; y < height; ++y)
        std::copy_n(picture.data() + row * y, row, drawn.data() + row * static_cast<size_t>(height - 1 - y));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
    glPopMatrix();
}
