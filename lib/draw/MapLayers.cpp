// The map's layers: the sizes read from the viewport and the matrices in force, the
// shapes from the pure helpers of MapGeometry, then immediate-mode primitives at z = 0.
#include "draw/MapLayers.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "draw/MapGeometry.h"

double pixelsPerSceneUnit(const Matrix4& transform, int width, int height) {
    const ScreenPoint origin = projectedPoint(transform, 0.0, 0.0, 0.0, width, height);
    const ScreenPoint east = projectedPoint(transform, 1.0, 0.0, 0.0, width, height);
    const ScreenPoint north = projectedPoint(transform, 0.0, 1.0, 0.0, width, height);
    if (!origin.inFront || !east.inFront || !north.inFront) return 0.0;
    return std::max(std::hypot(east.x - origin.x, east.y - origin.y),
                    std::hypot(north.x - origin.x, north.y - origin.y));
}

namespace {

// The frame's height and the pixels a scene unit spans, from the GL state in force.
struct DrawnScale {
    int height;
    double pixelsPerUnit;
};

DrawnScale drawnScale() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Matrix4 transform;
    glGetDoublev(GL_PROJECTION_MATRIX, transform.m);
    return {viewport[3], pixelsPerSceneUnit(transform, viewport[2], viewport[3])};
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

void drawMapUnderlay(const MapLooks& looks) {
    if (mapLooksArePlain(looks)) return;
    const DrawnScale scale = drawnScale();
    if (looks.plates != nullptr) drawPlates(*looks.plates, scale);
}
