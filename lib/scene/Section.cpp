// The section's great-circle geometry: unit vectors on the sphere, the oblique
// coordinates of a point against the line (its arc along the line and its angle
// off it), the band's quakes found with a cheap test on the map first.
#include "scene/Section.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "format/StrictNumbers.h"
#include "scene/Processors.h"

namespace {

constexpr double degreesPerRadian = 180.0 / M_PI;
// Points closer than this, or closer than this to each other's antipodes, fix no line.
constexpr double shortestLineKm = 1.0;

void unitVector(double latitude, double longitude, double out[3]) {
    const double phi = latitude / degreesPerRadian;
    const double lambda = longitude / degreesPerRadian;
    out[0] = std::cos(phi) * std::cos(lambda);
    out[1] = std::cos(phi) * std::sin(lambda);
    out[2] = std::sin(phi);
}

double dot(const double u[3], const double v[3]) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

void cross(const double u[3], const double v[3], double out[3]) {
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
}

double norm(const double u[3]) { return std::sqrt(dot(u, u)); }

// The point at arc alongRadians from A along the line and acrossRadians to its right.
void pointOnSection(const SectionGeometry& g, double alongRadians, double acrossRadians, double out[3]) {
    const double c = std::cos(acrossRadians), s = std::sin(acrossRadians);
    const double ca = std::cos(alongRadians), sa = std::sin(alongRadians);
    for (int i = 0; i < 3; ++i) out[i] = c * (g.a[i] * ca + g.forward[i] * sa) - s * g.pole[i];
}

double latitudeOf(const double u[3]) { return std::atan2(u[2], std::hypot(u[0], u[1])) * degreesPerRadian; }
double longitudeOf(const double u[3]) { return std::atan2(u[1], u[0]) * degreesPerRadian; }

// A turn of 360 degrees added or taken so that longitude lies within half a turn of near.
double longitudeNear(double longitude, double near) {
    return longitude - 360.0 * std::floor((longitude - near + 180.0) / 360.0);
}

// A cheap first test of the band on the map, in single precision: no quake of the
// band lies further from the line's middle than half its length and the half-width
// together, so none lies outside that cap's span of latitudes, nor (unless the cap
// holds a pole) outside its span of longitudes.
struct CapTest {
    float latitude;
    float longitude;
    float latitudeReach;   // degrees
    float longitudeReach;  // degrees; 180 or more: every longitude
    bool passes(float quakeLatitude, float quakeLongitude) const {
        if (std::fabs(quakeLatitude - latitude) > latitudeReach) return false;
        float turn = quakeLongitude - longitude;
        turn -= 360.0f * std::floor((turn + 180.0f) / 360.0f);
        return std::fabs(turn) <= longitudeReach;
    }
};

CapTest capTestOf(const SectionGeometry& g, double halfWidthKm) {
    double middle[3];
    pointOnSection(g, g.lengthKm / 2.0 / earthRadiusKm, 0.0, middle);
    const double reach = (g.lengthKm / 2.0 + halfWidthKm) / earthRadiusKm;
    const double latitude = latitudeOf(middle);
    // A margin well above single precision's rounding of a map position.
    constexpr double marginDegrees = 0.01;
    CapTest test{static_cast<float>(latitude), static_cast<float>(longitudeOf(middle)),
                 static_cast<float>(reach * degreesPerRadian + marginDegrees), 360.0f};
    const double phi = latitude / degreesPerRadian;
    if (std::fabs(phi) + reach < M_PI / 2.0) {
        const double spread = std::asin(std::min(1.0, std::sin(reach) / std::cos(phi)));
        test.longitudeReach = static_cast<float>(spread * degreesPerRadian + marginDegrees);
    }
    return test;
}

// The place of the unit vector x against the line.
SectionPlace placeOfVector(const SectionGeometry& g, const double x[3]) {
    // The point's coordinates on a globe turned so that the line runs along its
    // equator from A at longitude 0: the longitude is the arc along, the latitude
    // (to the left, towards the pole) the arc off the line.
    const double left = std::asin(std::clamp(dot(x, g.pole), -1.0, 1.0));
    const double along = std::atan2(dot(x, g.forward), dot(x, g.a));
    return SectionPlace{along * earthRadiusKm, -left * earthRadiusKm};
}

// The band as plain comparisons of the point's unit vector, before any arc is
// measured: no further from the circle's plane than the half-width's sine, and
// between A and B in it (right of A's direction, left of B's). A little wide, so
// that inSectionBand alone decides.
struct WedgeTest {
    double sineOfWidth;
    double cosineOfLength, sineOfLength;
    bool passes(const SectionGeometry& g, const double x[3]) const {
        constexpr double slack = 1e-6;  // about 6 m of arc, more than the ends' grace
        if (std::fabs(dot(x, g.pole)) > sineOfWidth + slack) return false;
        const double onA = dot(x, g.a), onForward = dot(x, g.forward);
        return onForward >= -slack && onA * sineOfLength - onForward * cosineOfLength >= -slack;
    }
};

void selectShare(const SceneArrays& scene, const SectionGeometry& g, double halfWidthKm, const CapTest& cap,
                 int first, int end, SectionQuakes& out) {
    const double arc = g.lengthKm / earthRadiusKm;
    const WedgeTest wedge{std::sin(std::min(halfWidthKm / earthRadiusKm, M_PI / 2.0)), std::cos(arc), std::sin(arc)};
    // Room for every record of the share: untouched room costs no memory, and a band
    // holding most of the catalogue is never copied as it grows.
    out.index.reserve(static_cast<size_t>(end - first));
    out.alongKm.reserve(static_cast<size_t>(end - first));
    out.acrossKm.reserve(static_cast<size_t>(end - first));
    for (int i = first; i < end; ++i) {
        const QuakeRecord& quake = scene.quakes[i];
        if (!cap.passes(quake.position.y + scene.centreY, quake.position.x + scene.centreX)) continue;
        double x[3];
        unitVector(latitudeOfQuake(scene, quake), longitudeOfQuake(scene, quake), x);
        if (!wedge.passes(g, x)) continue;
        const SectionPlace place = placeOfVector(g, x);
        if (!inSectionBand(g, place, halfWidthKm)) continue;
        out.index.push_back(i);
        out.alongKm.push_back(static_cast<float>(place.alongKm));
        out.acrossKm.push_back(static_cast<float>(place.acrossKm));
        out.deepestKm = std::max(out.deepestKm, quake.position.depth);
    }
}

}  // namespace

bool sectionLineUsable(const SectionLine& line) {
    double a[3], b[3], normal[3];
    unitVector(line.latitudeA, line.longitudeA, a);
    unitVector(line.latitudeB, line.longitudeB, b);
    cross(a, b, normal);
    // The circle through A and B is fixed only while A is neither B nor B's antipode.
    return norm(normal) * earthRadiusKm >= shortestLineKm;
}

bool parseSectionLine(const char* text, SectionLine& line) {
    double values[5] = {0.0, 0.0, 0.0, 0.0, defaultHalfWidthKm};
    const std::string_view all = text;
    int count = 0;
    for (size_t from = 0; from <= all.size(); ++count) {
        const size_t comma = std::min(all.find(',', from), all.size());
        if (count == 5 || !parseStrictDouble(all.substr(from, comma - from), values[count])) return false;
        from = comma + 1;
    }
    if (count < 4) return false;
    SectionLine read{values[0], values[1], values[2], values[3], values[4]};
    if (std::fabs(read.latitudeA) > 90.0 || std::fabs(read.latitudeB) > 90.0) return false;
    if (std::fabs(read.longitudeA) > 360.0 || std::fabs(read.longitudeB) > 360.0) return false;
    if (!(read.halfWidthKm >= narrowestHalfWidthKm && read.halfWidthKm <= widestHalfWidthKm)) return false;
    if (!sectionLineUsable(read)) return false;
    line = read;
    return true;
}

SectionGeometry sectionGeometry(const SectionLine& line) {
    SectionGeometry g{};
    double b[3], normal[3];
    unitVector(line.latitudeA, line.longitudeA, g.a);
    unitVector(line.latitudeB, line.longitudeB, b);
    cross(g.a, b, normal);
    const double sine = norm(normal);
    for (int i = 0; i < 3; ++i) g.pole[i] = normal[i] / sine;
    cross(g.pole, g.a, g.forward);
    g.lengthKm = std::atan2(sine, dot(g.a, b)) * earthRadiusKm;
    return g;
}

SectionPlace placeOnSection(const SectionGeometry& g, double latitude, double longitude) {
    double x[3];
    unitVector(latitude, longitude, x);
    return placeOfVector(g, x);
}

bool inSectionBand(const SectionGeometry& geometry, const SectionPlace& place, double halfWidthKm) {
    // A quake on A or B comes out a little either side of its end, as its place is
    // held in single precision (a metre or two near the date line): 5 m of grace keep it in.
    constexpr double endGraceKm = 0.005;
    return place.alongKm >= -endGraceKm && place.alongKm <= geometry.lengthKm + endGraceKm &&
           std::fabs(place.acrossKm) <= halfWidthKm;
}

double latitudeOfQuake(const SceneArrays& scene, const QuakeRecord& quake) {
    return static_cast<double>(quake.position.y) + static_cast<double>(scene.centreY);
}

double longitudeOfQuake(const SceneArrays& scene, const QuakeRecord& quake) {
    return static_cast<double>(quake.position.x) + static_cast<double>(scene.centreX);
}

SectionQuakes selectSectionQuakes(const SceneArrays& scene, const SectionLine& line, int threads) {
    const SectionGeometry g = sectionGeometry(line);
    const CapTest cap = capTestOf(g, line.halfWidthKm);
    // Below this a share is done before a thread would have started.
    constexpr int fewestPerShare = 1 << 16;
    const int count = scene.quakeCount;
    std::vector<SectionQuakes> found(static_cast<size_t>(shareCount(count, threads, fewestPerShare)));
    runInShares(count, threads, fewestPerShare, [&](int share, int first, int end) {
        selectShare(scene, g, line.halfWidthKm, cap, first, end, found[static_cast<size_t>(share)]);
    });
    if (found.size() == 1) return std::move(found[0]);
    // The shares laid end to end, each copied by a thread of its own: a band of
    // millions of quakes is not copied on one.
    std::vector<size_t> offsets(found.size() + 1, 0);
    SectionQuakes all;
    for (size_t s = 0; s < found.size(); ++s) {
        offsets[s + 1] = offsets[s] + found[s].index.size();
        all.deepestKm = std::max(all.deepestKm, found[s].deepestKm);
    }
    all.index.resize(offsets.back());
    all.alongKm.resize(offsets.back());
    all.acrossKm.resize(offsets.back());
    runInShares(static_cast<int>(found.size()), threads, 1, [&](int, int first, int end) {
        for (int s = first; s < end; ++s) {
            const SectionQuakes& share = found[static_cast<size_t>(s)];
            const size_t at = offsets[static_cast<size_t>(s)];
            std::copy(share.index.begin(), share.index.end(), all.index.begin() + static_cast<std::ptrdiff_t>(at));
            std::copy(share.alongKm.begin(), share.alongKm.end(), all.alongKm.begin() + static_cast<std::ptrdiff_t>(at));
            std::copy(share.acrossKm.begin(), share.acrossKm.end(),
                      all.acrossKm.begin() + static_cast<std::ptrdiff_t>(at));
        }
    });
    return all;
}

SectionRange sectionRangeOf(const SectionQuakes& quakes, int firstIndex, int endIndex) {
    const auto begin = quakes.index.begin();
    const int first = static_cast<int>(std::lower_bound(begin, quakes.index.end(), firstIndex) - begin);
    const int end = static_cast<int>(std::lower_bound(begin, quakes.index.end(), endIndex) - begin);
    return SectionRange{first, std::max(first, end)};
}

void latitudeLongitudeOf(const SceneArrays& scene, double x, double y, double& latitude, double& longitude) {
    latitude = y + static_cast<double>(scene.centreY);
    longitude = x + static_cast<double>(scene.centreX);
}

SectionOutline sectionOutline(const SceneArrays& scene, const SectionLine& line, double stepKm) {
    const SectionGeometry g = sectionGeometry(line);
    const int steps = std::max(1, static_cast<int>(std::ceil(g.lengthKm / std::max(stepKm, 1e-3))));
    const double width = line.halfWidthKm / earthRadiusKm;
    // Each run continues from its previous point's longitude, so it never jumps a turn.
    const auto run = [&](double across, bool backwards, std::vector<MapPlace>& out, double& previous) {
        for (int k = 0; k <= steps; ++k) {
            const int at = backwards ? steps - k : k;
            double u[3];
            pointOnSection(g, g.lengthKm / earthRadiusKm * at / steps, across, u);
            previous = longitudeNear(longitudeOf(u), previous);
            out.push_back(MapPlace{previous, latitudeOf(u)});
        }
    };
    SectionOutline outline;
    double previous = line.longitudeA;
    run(0.0, false, outline.centreLine, previous);
    previous = line.longitudeA;
    run(width, false, outline.band, previous);
    run(-width, true, outline.band, previous);
    // The whole figure turned by whole turns to the scene's side of the globe.
    const MapPlace& middle = outline.centreLine[outline.centreLine.size() / 2];
    const double turn = longitudeNear(middle.x, scene.centreX) - middle.x;
    for (std::vector<MapPlace>* points : {&outline.centreLine, &outline.band}) {
        for (MapPlace& p : *points) {
            p.x += turn - static_cast<double>(scene.centreX);
            p.y -= static_cast<double>(scene.centreY);
        }
    }
    return outline;
}
