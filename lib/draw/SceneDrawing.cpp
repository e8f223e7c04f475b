// Scene drawing in OpenGL immediate mode: one begin/end pair per quake, every
// frame, with the decisions in the pure helpers above the GL calls.
#include "draw/SceneDrawing.h"

#include <GL/glut.h>

#include <cmath>

#include "draw/BitmapFonts.h"

QuakeRange drawnQuakeRange(int firstIndex, int endIndex, int quakeCount) {
    QuakeRange range{firstIndex < 0 ? 0 : firstIndex, endIndex > quakeCount ? quakeCount : endIndex};
    return range;
}

bool quakePassesFilter(float magnitude, float minMagnitude) {
    return magnitude >= minMagnitude;
}

float quakeHeight(float depth, float depthScale, float depthDivisor) {
    // A divisor of 0 means the catalogue has no depth to show: the quotient is then
    // infinite or undefined, and the cross lies in the map plane instead.
    float height = (depth * depthScale) / depthDivisor;
    return std::isfinite(height) ? height : 0.0f;
}

Colour crossColour(float shade) {
    return Colour{1.0f, shade, 0.0f};
}

CrossVertices crossVertices(float x, float y, float z, float magnitude) {
    float h = magnitude * crossHalfLengthPerMagnitude;
    return CrossVertices{{
        {x - h, y, z}, {x + h, y, z},
        {x, y - h, z}, {x, y + h, z},
        {x, y, z - h}, {x, y, z + h},
    }};
}

void* labelFont(float zoom, bool inMainWindow) {
    if (!inMainWindow) return GLUT_BITMAP_HELVETICA_10;
    if (zoom > 3.0f) return GLUT_BITMAP_TIMES_ROMAN_24;
    if (zoom >= 1.25f) return GLUT_BITMAP_HELVETICA_18;
    if (zoom >= 0.7f) return GLUT_BITMAP_9_BY_15;
    if (zoom >= 0.5f) return GLUT_BITMAP_8_BY_13;
    if (zoom >= 0.25f) return GLUT_BITMAP_HELVETICA_12;
    return GLUT_BITMAP_HELVETICA_10;
}

void setColour(const Colour& colour) {
    glColor3f(colour.red, colour.green, colour.blue);
}

static void drawQuakes(const SceneArrays& scene, const View& view, const TimeWindow& window) {
    const QuakeRange range = drawnQuakeRange(window.firstIndex, window.endIndex, scene.quakeCount);
    const float minMagnitude = view.minMagnitude;
    const float depthScale = view.depthScale;
    const float depthDivisor = scene.depthDivisor;
    for (int i = range.first; i < range.end; ++i) {
        const QuakeRecord& quake = scene.quakes[i];
        if (!quakePassesFilter(quake.magnitude, minMagnitude)) continue;
        setColour(crossColour(quake.shade));
        const float z = quakeHeight(quake.position.depth, depthScale, depthDivisor);
        const CrossVertices cross = crossVertices(quake.position.x, quake.position.y, z, quake.magnitude);
        glBegin(GL_LINES);
        for (const float* vertex : cross.vertex) glVertex3f(vertex[0], vertex[1], vertex[2]);
        glEnd();
    }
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

void drawScene(const SceneArrays& scene, const View& view, const TimeWindow& window, bool inMainWindow) {
    // Without a depth test the order decides what covers what: cities over
    // coast lines over quake crosses.
    drawQuakes(scene, view, window);
    drawCoast(scene);
    drawCities(scene, view.zoom, inMainWindow);
}

void drawCityMarker(float x, float y, float z, const char* name, float zoom, bool inMainWindow) {
    const float s = citySquareHalfSide;
    setColour(cityColour);
    glBegin(GL_POLYGON);
    glVertex3f(x + s, y + s, z);
    glVertex3f(x - s, y + s, z);
    glVertex3f(x - s, y - s, z);
    glVertex3f(x + s, y - s, z);
    glEnd();

    setColour(labelColour);
    glRasterPos3f(x + labelOffsetX, y, z);
    drawBitmapString(labelFont(zoom, inMainWindow), name);
}

void drawText(float x, float y, const char* text) {
    glRasterPos2f(x, y);
    drawBitmapString(GLUT_BITMAP_HELVETICA_18, text);
}
