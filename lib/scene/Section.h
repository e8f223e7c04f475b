// A depth section along a great circle: where each quake lies along the line from A
// to B and how far to its side, the band of quakes a section shows, and the outline
// of that band on the map. On a sphere of the WGS-84 authalic radius, as the
// seismologists' great-circle projections (GMT's project) compute it.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/Scene.h"

// The sphere's radius: WGS-84's authalic radius, so that one degree of arc is 111.195 km.
constexpr double earthRadiusKm = 6371.0072;
// Half the width of a section's band unless the line says otherwise.
constexpr double defaultHalfWidthKm = 50.0;
// The band's half-width stays within these, whatever [ and ] ask.
constexpr double narrowestHalfWidthKm = 0.1;
constexpr double widestHalfWidthKm = 5000.0;

// A section's line: from A to B along the shorter great circle, and the band's
// half-width on either side of it. Latitudes and longitudes in degrees; a longitude
// may be given in any turn (190 is -170).
struct SectionLine {
    double latitudeA = 0.0, longitudeA = 0.0;
    double latitudeB = 0.0, longitudeB = 0.0;
    double halfWidthKm = defaultHalfWidthKm;
};

// Reads "LAT1,LON1,LAT2,LON2[,HALF_WIDTH_KM]": four or five plain numbers, the
// latitudes from -90 to 90, the longitudes from -360 to 360, the half-width from
// narrowestHalfWidthKm to widestHalfWidthKm (defaultHalfWidthKm when left out).
// False when the text is not that, or A and B are too close together or too near
// opposite each other (under 1 km, or within 1 km of antipodes) to fix a great circle.
bool parseSectionLine(const char* text, SectionLine& line);

// Whether A and B fix one great circle (see parseSectionLine).
bool sectionLineUsable(const SectionLine& line);

// The line as unit vectors: A, the pole on A's left of the great circle through A
// and B (the right-hand rule turning A towards B), and the direction of travel at A.
struct SectionGeometry {
    double a[3];
    double pole[3];
    double forward[3];
    double lengthKm;  // from A to B along the circle
};

// The geometry of a usable line.
SectionGeometry sectionGeometry(const SectionLine& line);

// Where a point lies against the line: the distance from A along the great circle
// (the arc to the point's foot on it; negative behind A), and the distance from the
// circle, positive to the right going from A to B. Both in km.
struct SectionPlace {
    double alongKm;
    double acrossKm;
};

// The place of the point at latitude and longitude (degrees).
SectionPlace placeOnSection(const SectionGeometry& geometry, double latitude, double longitude);

// Whether a place lies in the band: from A to B along the line (both ends
// included, with 5 m of grace for a place held in single precision) and no further than
// halfWidthKm to either side.
bool inSectionBand(const SectionGeometry& geometry, const SectionPlace& place, double halfWidthKm);

// A quake's latitude and longitude: its map position plus the scene's centre.
double latitudeOfQuake(const SceneArrays& scene, const QuakeRecord& quake);
double longitudeOfQuake(const SceneArrays& scene, const QuakeRecord& quake);

// The quakes of a section's band, in catalogue order: each one's index in the
// scene and its place (km, single precision: for drawing and picking; the table
// computes the places again in double precision).
struct SectionQuakes {
    std::vector<int32_t> index;
    std::vector<float> alongKm;
    std::vector<float> acrossKm;
    float deepestKm = 0.0f;  // the deepest of them, 0 for none
};

// The quakes of scene within line's band (whatever their date or magnitude),
// found on threads workers (1 or more).
SectionQuakes selectSectionQuakes(const SceneArrays& scene, const SectionLine& line, int threads);

// The range [first, end) of a section's quakes that fall in the scene's records
// [firstIndex, endIndex): what the section shows of a time window.
struct SectionRange {
    int first;
    int end;
};
SectionRange sectionRangeOf(const SectionQuakes& quakes, int firstIndex, int endIndex);

// A point of the map: x and y as the scene holds them (longitude and latitude
// less the scene's centre).
struct MapPlace {
    double x;
    double y;
};

// The line and its band as the map draws them: the centre line from A to B and
// the band's closed outline (the right edge from A to B, the left edge back),
// each a run of points at most stepKm apart, longitudes continuous along the
// line and turned by whole turns so that the line's middle lies nearest the
// scene's centre.
struct SectionOutline {
    std::vector<MapPlace> centreLine;
    std::vector<MapPlace> band;
};
SectionOutline sectionOutline(const SceneArrays& scene, const SectionLine& line, double stepKm);

// The latitude and longitude of the map point (x, y) of scene.
void latitudeLongitudeOf(const SceneArrays& scene, double x, double y, double& latitude, double& longitude);
