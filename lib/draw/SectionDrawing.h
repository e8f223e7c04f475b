// The section window's picture: the band's quakes seen from the side along the
// line (distance from A across, depth down, one scale for both unless depth is
// exaggerated), drawn with the scene drawing's own crosses, with labelled axes and
// A and B at the ends; and the line with its band drawn on the map.
#pragma once

#include <string>
#include <vector>

#include "draw/Crosses.h"
#include "draw/ViewGeometry.h"
#include "draw/StatusLine.h"
#include "draw/View.h"
#include "scene/RecordArray.h"
#include "scene/Scene.h"
#include "scene/Section.h"
#include "scene/TimeWindowOps.h"

// The section window's size at start.
constexpr int sectionWindowWidth = 650;
constexpr int sectionWindowHeight = 300;

// The line on the map and the ends of the section; the band's edges, dimmer.
constexpr Colour sectionLineColour = {0.2f, 0.8f, 1.0f};
constexpr Colour sectionBandColour = {0.1f, 0.45f, 0.6f};

// The band's quakes as the section draws them: copies of their records placed in
// the section's own units (x the distance along from A, y the distance to the right,
// each kmPerUnit km a unit; the depth kept in km), so that the scene drawing draws
// them as it draws any scene.
struct SectionPicture {
    RecordArray<QuakeRecord> quakes;
    double kmPerUnit = 1.0;
    double lengthKm = 0.0;  // from A to B
    double deepestKm = 0.0;
};

// The picture of quakes, the band of a line lengthKm long over scene, made on
// threads workers. Its unit is chosen so that the start-up section window shows a
// cross as large as the main window at start-up does.
SectionPicture sectionPictureOf(const SceneArrays& scene, const SectionQuakes& quakes, double lengthKm, int threads);

// A section ready to draw: its line, the band's quakes, their picture and the
// line's outline on the map.
struct SectionShown {
    SectionLine line;
    SectionQuakes quakes;
    SectionPicture picture;
    SectionOutline outline;
};

// The section of line over scene, its band's quakes found on threads workers.
SectionShown showSection(const SceneArrays& scene, const SectionLine& line, int threads);

// Where the plot stands in a window: the surface at A, pixels from the window's
// left and top edges; pixels per km along the line, and per km of depth.
struct SectionFrame {
    int width = 0;
    int height = 0;
    double plotLeft = 0.0;
    double plotTop = 0.0;
    double pixelsPerKm = 1.0;
    double exaggeration = 1.0;  // depth pixels per km over pixelsPerKm
    double lengthKm = 0.0;      // what the plot spans across
    double depthKm = 0.0;       // and down
};

// The frame of a width x height window showing a line lengthKm long down to its
// deepest quake (10 km at least, and a twentieth more for room): the largest scale
// at which both fit between the axes' margins, depth drawn exaggeration times as
// tall as distance.
SectionFrame sectionFrameOf(int width, int height, double lengthKm, double deepestKm, double exaggeration);

// What the section draws its quakes through: section units to clip coordinates.
Matrix4 sectionSceneMatrix(const SectionFrame& frame, double kmPerUnit);

// The scene the section's crosses are drawn as: picture's records, no coast, no
// cities, the depth divisor that puts kmPerUnit km of depth in a unit.
SceneArrays sectionSceneOf(const SectionPicture& picture);

// The view the section's crosses are drawn with: view's magnitude filter, the
// frame's exaggeration as the depth scale, nothing turned.
View sectionViewOf(const View& view, const SectionFrame& frame);

// The window of the section's records that the scene's window [firstIndex,
// endIndex) holds, with its dates and play state.
TimeWindow sectionWindowOf(const SectionQuakes& quakes, const TimeWindow& window);

// Tick values from 0 to extent (inclusive where they fall on it) on an axis that
// draws pixelsPerValue pixels per unit of value: a step of 1, 2 or 5 times a power
// of ten, the smallest that keeps ticks at least fewestPixelsApart apart.
std::vector<double> axisTicks(double extent, double pixelsPerValue, double fewestPixelsApart);

// A tick's label: the value in whole km, or with the decimals a step below 1 km needs.
std::string tickText(double value, double step);

struct SceneLooks;
class CrossRasterizer;
struct DrawingTarget;

// Draws the section picture on a begun frame: the quakes of window (the section's
// own records, sectionWindowOf) passing view's filter, under looks when given
// (pastFrom: the section's record a cumulative past counts from), their crosses on
// rasterizer's path for target when given (draw/SceneDrawing.h), then the axes
// with their ticks and labels, and A and B. Leaves the projection stack as deep as
// it found it.
void drawSectionPicture(const SectionPicture& picture, const SectionFrame& frame, const View& view,
                        const TimeWindow& window, const SceneLooks* looks, int pastFrom,
                        CrossRasterizer* rasterizer, const DrawingTarget* target);

// Draws the line and its band's outline in the plane z = 0 through whatever
// matrices are in force.
void drawSectionOutline(const SectionOutline& outline);

// Draws the outline over a main picture just drawn of view at aspect and orbit, then
// the status line of view and window (label) again, which stays on top of it.
void drawOutlineOverMainPicture(const SectionOutline& outline, const View& view, const TimeWindow& window,
                                MagnitudeLabel label, double aspect, float orbitDegrees);
// Draws the outline over the top-down picture just drawn at aspect in frame.
void drawOutlineOverTopDownPicture(const SectionOutline& outline, const ViewFrame& frame, double aspect);
