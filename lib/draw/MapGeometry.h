// The map's own geometry beside the quakes, with no GL: a subduction zone's teeth, the
// graticule's step, lines and labels, a scale bar's round length, the way north points
// on screen, and the sizes that follow the frame.
#pragma once

#include <string>
#include <vector>

#include "scene/PlateBoundaries.h"

// The teeth of a subduction zone along its line (points in scene units, in order of
// travel): a triangle every spacing units of the line's length, the first half a spacing
// from its start, its base of width size on the line and its tip size * 0.8 off it on the
// upper plate's side. Three corners (x, y) a tooth, six floats; none for UpperPlate::none,
// and none along a segment that would take 100,000 teeth or more.
std::vector<float> subductionTeeth(const MapPoint* points, int count, UpperPlate upper, float size, float spacing);

// The graticule's steps in degrees, the finest first: 1, 2, 5, 10, then the divisors of 90.
constexpr double graticuleSteps[] = {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 45.0, 90.0};
// At most this many lines across the span the graticule covers.
constexpr int graticuleMostLines = 8;

// The finest step with at most graticuleMostLines lines across spanDegrees.
double graticuleStep(double spanDegrees);

// One line of the graticule: a meridian (x fixed, from y0 to y1) or a parallel (y fixed,
// from x0 to x1), in degrees of longitude and latitude as the files write them.
struct GraticuleLine {
    bool meridian;
    double degrees;  // its longitude or latitude
    double from, to;  // the latitudes (a meridian) or longitudes (a parallel) it spans
};

// The lines every step degrees over the box west..east, south..north (longitudes in the
// box's range, which may pass 180), each spanning the box widened to whole steps and kept
// within -90..90 in latitude; the poles themselves are no parallels.
std::vector<GraticuleLine> graticuleLines(double west, double south, double east, double north, double step);

// A line's label: "30°N", "45°S", "120°W", "60°E", "0°", "180°", with the decimals a step
// below a degree needs ("0.5°N"); longitudes are taken back into -180..180 first.
std::string graticuleLabel(const GraticuleLine& line, double step);

// Where a projected line meets the frame's edges: the line's points a and b in window
// pixels (GL's, from the foot), the frame from 0 to width and 0 to height. The end of
// the visible piece nearer a, as fractions t of the way from a (0 <= t <= 1); false when
// no piece lies in the frame.
bool visibleStart(double ax, double ay, double bx, double by, double width, double height, double& t);

// The scale bar's length: the longest of 1, 2 or 5 times a power of ten kilometres that is
// no longer than mostPixels at pixelsPerKm; 0 when none is (pixelsPerKm not above 0).
double scaleBarKm(double pixelsPerKm, double mostPixels);

// The scale bar's text: "500 km", "20 km", "0.5 km".
std::string scaleBarText(double km);

// Kilometres a degree of longitude spans at a latitude (degrees), on the sphere of mean radius.
double kmPerDegreeOfLongitude(double latitude);

// The way north points on screen, from the projections (window pixels) of a point and of
// one a little north of it: degrees anticlockwise from straight up; 0 when they coincide.
double northDegrees(double fromX, double fromY, double northX, double northY);

// The width in pixels of the map's lines in a frame frameHeight rows high: 1 below 1080
// rows, then one more per 540 rows (2 at 1080, 4 at 2160).
float mapLineWidth(int frameHeight);
