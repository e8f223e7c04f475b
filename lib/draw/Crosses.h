// The quake crosses: the pure decisions of one cross (which records, whether it
// passes the filter, its height, colour and vertices), shared by the scene
// drawing, the looks, the rasteriser and the vertex buffers, and the
// immediate-mode drawing that the other two paths give the pixels of.
#pragma once

#include "scene/SceneRecords.h"

struct Colour {
    float red, green, blue;
};

// Makes colour the current GL colour.
void setColour(const Colour& colour);

// Half-length of a cross per unit of magnitude (scene units).
constexpr float crossHalfLengthPerMagnitude = 0.026f;

// The six vertices (x, y, z each) of a quake cross: the x, the y and the z
// segment through its centre, in that order.
struct CrossVertices {
    float vertex[6][3];
};

// The quake records [first, end) that drawScene reads.
struct QuakeRange {
    int first;
    int end;  // first >= end: no quake
};

// The time window's [firstIndex, endIndex) cut to the records that exist, so a
// wrong index can never make the drawing read outside the catalogue.
QuakeRange drawnQuakeRange(int firstIndex, int endIndex, int quakeCount);

// Whether a quake of this magnitude is drawn: not below the minimum (equal is drawn).
bool quakePassesFilter(float magnitude, float minMagnitude);

// Height of a cross: (depth * depthScale) / depthDivisor. A divisor of 0 (every
// stored quake at depth 0) and any other non-finite result give 0.
float quakeHeight(float depth, float depthScale, float depthDivisor);

// Colour of a cross: (1, shade, 0), shade passed unchanged (GL clamps it).
Colour crossColour(float shade);

// Vertices of a cross centred on (x, y, z), half-length magnitude * 0.026, times size.
CrossVertices crossVertices(float x, float y, float z, float magnitude, float size = 1.0f);

// Draws the crosses of quakes[range.first, range.end) that pass minMagnitude,
// one GL_LINES begin/end pair each, in immediate mode into the current context.
void drawCrosses(const QuakeRecord* quakes, QuakeRange range, float minMagnitude, float depthScale,
                 float depthDivisor, float crossSize = 1.0f);
