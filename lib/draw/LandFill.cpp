// GLU's tessellator with callbacks that gather the triangles it makes; it needs no GL context.
#include "draw/LandFill.h"

#include <GL/glu.h>

#include <array>
#include <deque>

#include "scene/LandRings.h"
#include "scene/Scene.h"

namespace {

struct Gathered {
    std::vector<float> triangles;
    // The corners the tessellator makes where edges cross, each three coordinates kept
    // together where they stay: a deque of triples never moves one as it grows.
    std::deque<std::array<GLdouble, 3>> made;
    GLenum kind = GL_TRIANGLES;
    std::vector<float> run;  // the corners of the current fan or strip
};

void GLAPIENTRY begin(GLenum kind, void* data) {
    Gathered& g = *static_cast<Gathered*>(data);
    g.kind = kind;
    g.run.clear();
}

void GLAPIENTRY vertex(void* corner, void* data) {
    Gathered& g = *static_cast<Gathered*>(data);
    const GLdouble* p = static_cast<const GLdouble*>(corner);
    g.run.push_back(static_cast<float>(p[0]));
    g.run.push_back(static_cast<float>(p[1]));
}

void addTriangle(std::vector<float>& out, const std::vector<float>& run, size_t a, size_t b, size_t c) {
    for (size_t i : {a, b, c}) {
        out.push_back(run[2 * i]);
        out.push_back(run[2 * i + 1]);
    }
}

void GLAPIENTRY end(void* data) {
    Gathered& g = *static_cast<Gathered*>(data);
    const size_t n = g.run.size() / 2;
    for (size_t i = 2; i < n; ++i) {
        if (g.kind == GL_TRIANGLES && i % 3 == 2) addTriangle(g.triangles, g.run, i - 2, i - 1, i);
        if (g.kind == GL_TRIANGLE_FAN) addTriangle(g.triangles, g.run, 0, i - 1, i);
        if (g.kind == GL_TRIANGLE_STRIP) addTriangle(g.triangles, g.run, i - 2, i - 1, i);
    }
}

void GLAPIENTRY combine(GLdouble coords[3], void* /*corners*/[4], GLfloat /*weights*/[4], void** out, void* data) {
    Gathered& g = *static_cast<Gathered*>(data);
    g.made.push_back({coords[0], coords[1], coords[2]});
    *out = g.made.back().data();
}

using Callback = void(GLAPIENTRY*)();

}  // namespace

std::vector<float> landTriangles(const MapPoint* points, int count) {
    Gathered gathered;
    if (count <= 0) return gathered.triangles;
    GLUtesselator* tessellator = gluNewTess();
    if (tessellator == nullptr) return gathered.triangles;
    gluTessCallback(tessellator, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(begin));
    gluTessCallback(tessellator, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(vertex));
    gluTessCallback(tessellator, GLU_TESS_END_DATA, reinterpret_cast<Callback>(end));
    gluTessCallback(tessellator, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(combine));
    gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tessellator, 0.0, 0.0, 1.0);
    std::vector<GLdouble> corners(static_cast<size_t>(count) * 3);
    for (int i = 0; i < count; ++i) {
        corners[3 * static_cast<size_t>(i)] = points[i].x;
        corners[3 * static_cast<size_t>(i) + 1] = points[i].y;
        corners[3 * static_cast<size_t>(i) + 2] = 0.0;
    }
    gluTessBeginPolygon(tessellator, &gathered);
    int first = 0;
    for (int i = 0; i < count; ++i) {
        if (points[i].endsRing != 1 && i + 1 < count) continue;
        if (i - first + 1 >= 3) {
            gluTessBeginContour(tessellator);
            for (int k = first; k <= i; ++k) gluTessVertex(tessellator, &corners[3 * static_cast<size_t>(k)],
                                                             &corners[3 * static_cast<size_t>(k)]);
            gluTessEndContour(tessellator);
        }
        first = i + 1;
    }
    gluTessEndPolygon(tessellator);
    gluDeleteTess(tessellator);
    return gathered.triangles;
}

bool sceneLandTriangles(const std::string& path, const SceneArrays& scene, std::vector<float>& triangles) {
    if (path.empty()) {
        triangles = landTriangles(scene.coastPoints, scene.coastPointCount);
        return true;
    }
    std::vector<MapPoint> rings;
    if (!loadLandRings(path.c_str(), scene.centreX, scene.centreY, rings)) return false;
    triangles = landTriangles(rings.data(), static_cast<int>(rings.size()));
    return true;
}
