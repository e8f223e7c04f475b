// The scene drawn into a GL context: the crosses through the rasteriser's path
// when one is given (draw/RasterDrawing.h), else in immediate mode; the coast,
// the cities and the labels in immediate mode. The decisions are in the pure
// helpers above the GL calls.
#include "draw/SceneDrawing.h"

#include <GL/glut.h>

#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "draw/BitmapFonts.h"
#include "draw/QuakeLooks.h"
#include "draw/RasterDrawing.h"

void* labelFont(float zoom, bool inMainWindow) {
    if (!inMainWindow) return GLUT_BITMAP_HELVETICA_10;
    if (zoom > 3.0f) return GLUT_BITMAP_TIMES_ROMAN_24;
    if (zoom >= 1.25f) return GLUT_BITMAP_HELVETICA_18;
    if (zoom >= 0.7f) return GLUT_BITMAP_9_BY_15;
    if (zoom >= 0.5f) return GLUT_BITMAP_8_BY_13;
    if (zoom >= 0.25f) return GLUT_BITMAP_HELVETICA_12;
    return GLUT_BITMAP_HELVETICA_10;
}

// What the rasteriser's path draws from: the scene's catalogue, and the coast
// loops that go over the crosses (the rasteriser draws them too, by the same
// rules, so they are the same on every renderer).
static CrossSource crossSourceOf(const SceneArrays& scene, const View& view) {
    CrossSource source;
    source.quakes = scene.quakes;
    source.quakeCount = scene.quakeCount;
    source.minMagnitude = view.minMagnitude;
    source.depthScale = view.depthScale;
    source.depthDivisor = scene.depthDivisor;
    source.crossSize = view.crossSize;
    source.coast = scene.coastPoints;
    source.coastPointCount = scene.coastPointCount;
    source.coastColour = coastColour;
    return source;
}

// The crosses take the rasteriser's path when one is given and the target is
// known; whatever that path leaves (draw/RasterDrawing.h) GL draws here. True
// when the coast was drawn with them.
static bool drawQuakes(const SceneArrays& scene, const View& view, const TimeWindow& window,
                       CrossRasterizer* rasterizer, const DrawingTarget* target) {
    const QuakeRange range = drawnQuakeRange(window.firstIndex, window.endIndex, scene.quakeCount);
    if (rasterizer != nullptr && target != nullptr) {
        CrossSource source = crossSourceOf(scene, view);
        source.range = range;
        if (rasterizer->drawCrosses(source, *target)) return rasterizer->rasterizedCoast();
    }
    drawCrosses(scene.quakes, range, view.minMagnitude, view.depthScale, scene.depthDivisor, view.crossSize);
    return false;
}

static void drawCoast(const SceneArrays& scene) {
    // Each run of points up to a flagged one closes into its own ring. The loop
    // reopened after the last flagged point stays empty and draws nothing.
    setColour(coastColour);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < scene.coastPointCount; ++i) {
        const MapPoint& point = scene.coastPoints[i];
        glVertex3f(point.x, point.y, 0.0f);
        if (point.endsRing == 1) {
            glEnd();
            glBegin(GL_LINE_LOOP);
        }
    }
    glEnd();
}

static void drawCities(const SceneArrays& scene, float zoom, bool inMainWindow) {
    for (int i = 0; i < scene.cityCount; ++i) {
        const CityRecord& city = scene.cities[i];
        drawCityMarker(city.position.x, city.position.y, 0.0f, city.name, zoom, inMainWindow);
    }
}

void drawScene(const SceneArrays& scene, const View& view, const TimeWindow& window, bool inMainWindow,
               CrossRasterizer* rasterizer, const DrawingTarget* target) {
    // Without a depth test the order decides what covers what: cities over
    // coast lines over quake crosses.
    if (!drawQuakes(scene, view, window, rasterizer, target)) drawCoast(scene);
    drawCities(scene, view.zoom, inMainWindow);
}

static bool drawLookedQuakes(const SceneArrays& scene, const View& view, const TimeWindow& window,
                             const SceneLooks& looks, int pastFrom, CrossRasterizer* rasterizer,
                             const DrawingTarget* target) {
    const bool fast = rasterizer != nullptr && target != nullptr;
    std::vector<LookedQuake> own;
    const std::vector<LookedQuake>& drawn =
        fast ? rasterizer->lookedQuakesOf(looks, scene.quakes, scene.quakeCount, pastFrom, window.firstIndex,
                                          window.endIndex, window.windowStart, view.minMagnitude)
             : (own = lookedQuakes(looks, scene.quakes, scene.quakeCount, pastFrom, window.firstIndex,
                                   window.endIndex, window.windowStart, view.minMagnitude));
    const float depthScale = view.depthScale;
    const float depthDivisor = scene.depthDivisor;
    if (fast) {
        CrossSource source = crossSourceOf(scene, view);
        source.looked = drawn.data();
        source.lookedCount = static_cast<int>(drawn.size());
        source.looks = &looks;
        source.windowStart = &window.windowStart;
        source.windowEnd = &window.windowEnd;
        if (rasterizer->drawCrosses(source, *target)) return rasterizer->rasterizedCoast();
    }
    glBegin(GL_LINES);
    for (const LookedQuake& looked : drawn) {
        const QuakeRecord& quake = scene.quakes[looked.index];
        setColour(lookedQuakeColour(looks, quake, window.windowStart, window.windowEnd, looked.brightness));
        const float z = quakeHeight(quake.position.depth, depthScale, depthDivisor);
        const CrossVertices cross =
            crossVertices(quake.position.x, quake.position.y, z, quake.magnitude, view.crossSize);
        for (const float* vertex : cross.vertex) glVertex3f(vertex[0], vertex[1], vertex[2]);
    }
    glEnd();
    return false;
}

// A city's green square about (x, y, z).
static void drawCitySquare(float x, float y, float z) {
    const float s = citySquareHalfSide;
    setColour(cityColour);
    glBegin(GL_POLYGON);
    glVertex3f(x + s, y + s, z);
    glVertex3f(x - s, y + s, z);
    glVertex3f(x - s, y - s, z);
    glVertex3f(x + s, y - s, z);
    glEnd();
}

// A label readable over any cloud of crosses: its text eight times in a dark
// colour one pixel around, then once in white over them.
static void drawOutlinedLabel(float x, float y, float z, const char* name, float zoom, bool inMainWindow) {
    void* font = labelFont(zoom, inMainWindow);
    setColour(labelOutlineColour);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            glRasterPos3f(x + labelOffsetX, y, z);
            glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(dx), static_cast<float>(dy), nullptr);
            drawBitmapString(font, name);
        }
    }
    setColour(labelColour);
    glRasterPos3f(x + labelOffsetX, y, z);
    drawBitmapString(font, name);
}

void drawScene(const SceneArrays& scene, const View& view, const TimeWindow& window, bool inMainWindow,
               const SceneLooks& looks, int pastFrom, CrossRasterizer* rasterizer, const DrawingTarget* target) {
    if (looksArePlain(looks)) {
        drawScene(scene, view, window, inMainWindow, rasterizer, target);
        return;
    }
    // Labels on top change only the labels: the crosses are the plain ones.
    const bool plainCrosses =
        looks.colourBy == ColourBy::magnitude && !looks.biggestOnTop && looks.tailDays == 0 && !looks.cumulative;
    const bool coastDrawn = plainCrosses ? drawQuakes(scene, view, window, rasterizer, target)
                                         : drawLookedQuakes(scene, view, window, looks, pastFrom, rasterizer, target);
    if (!coastDrawn) drawCoast(scene);
    if (!looks.labelsOnTop) {
        drawCities(scene, view.zoom, inMainWindow);
        return;
    }
    for (int i = 0; i < scene.cityCount; ++i) {
        const MapPoint& p = scene.cities[i].position;
        drawCitySquare(p.x, p.y, 0.0f);
    }
    // The small views are too small for every name: there a label that would cover
    // one drawn before it is left out.
    std::vector<bool> shown(static_cast<size_t>(scene.cityCount), true);
    if (!inMainWindow) {
        GLdouble modelView[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        std::vector<LabelBox> boxes;
        for (int i = 0; i < scene.cityCount; ++i) {
            const CityRecord& city = scene.cities[i];
            GLdouble x = 0.0, y = 0.0, z = 0.0;
            gluProject(city.position.x + labelOffsetX, city.position.y, 0.0, modelView, projection, viewport, &x, &y,
                       &z);
            const BitmapTextBox text = bitmapTextBox(labelFont(view.zoom, false), city.name);
            boxes.push_back({static_cast<float>(x) + text.left, static_cast<float>(y) + text.bottom,
                             static_cast<float>(text.width), static_cast<float>(text.height)});
        }
        shown = labelsClearOfEachOther(boxes);
    }
    for (int i = 0; i < scene.cityCount; ++i) {
        const CityRecord& city = scene.cities[i];
        if (shown[static_cast<size_t>(i)])
            drawOutlinedLabel(city.position.x, city.position.y, 0.0f, city.name, view.zoom, inMainWindow);
    }
}

std::vector<bool> labelsClearOfEachOther(const std::vector<LabelBox>& boxes) {
    std::vector<bool> kept(boxes.size(), false);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const LabelBox& a = boxes[i];
        bool clear = true;
        for (size_t j = 0; j < i && clear; ++j) {
            const LabelBox& b = boxes[j];
            clear = !kept[j] || a.left >= b.left + b.width || b.left >= a.left + a.width ||
                    a.bottom >= b.bottom + b.height || b.bottom >= a.bottom + a.height;
        }
        kept[i] = clear;
    }
    return kept;
}

void drawCityMarker(float x, float y, float z, const char* name, float zoom, bool inMainWindow) {
    drawCitySquare(x, y, z);

    setColour(labelColour);
    glRasterPos3f(x + labelOffsetX, y, z);
    drawBitmapString(labelFont(zoom, inMainWindow), name);
}

void drawText(float x, float y, const char* text) {
    glRasterPos2f(x, y);
    drawBitmapString(GLUT_BITMAP_HELVETICA_18, text);
}
