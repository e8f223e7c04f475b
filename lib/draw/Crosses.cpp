// The crosses' pure decisions, and their drawing in OpenGL immediate mode (one
// begin/end pair per quake), which GL falls back to and the other paths match.
#include "draw/Crosses.h"

#include <GL/gl.h>

#include <cmath>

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

CrossVertices crossVertices(float x, float y, float z, float magnitude, float size) {
    // The product first, then the size: a size of 1 leaves every vertex as it was.
    float h = magnitude * crossHalfLengthPerMagnitude;
    h = h * size;
    return CrossVertices{{
        {x - h, y, z}, {x + h, y, z},
        {x, y - h, z}, {x, y + h, z},
        {x, y, z - h}, {x, y, z + h},
    }};
}

void setColour(const Colour& colour) {
    glColor3f(colour.red, colour.green, colour.blue);
}

void drawCrosses(const QuakeRecord* quakes, QuakeRange range, float minMagnitude, float depthScale,
                 float depthDivisor, float crossSize) {
    for (int i = range.first; i < range.end; ++i) {
        const QuakeRecord& quake = quakes[i];
        if (!quakePassesFilter(quake.magnitude, minMagnitude)) continue;
        setColour(crossColour(quake.shade));
        const float z = quakeHeight(quake.position.depth, depthScale, depthDivisor);
        const CrossVertices cross = crossVertices(quake.position.x, quake.position.y, z, quake.magnitude, crossSize);
        glBegin(GL_LINES);
        for (const float* vertex : cross.vertex) glVertex3f(vertex[0], vertex[1], vertex[2]);
        glEnd();
    }
}
