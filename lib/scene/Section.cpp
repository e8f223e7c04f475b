// The section's great-circle geometry: unit vectors on the sphere, the oblique
// coordinates of a point against the line (its arc along the line and its angle
// off it), the band's quakes found with a cheap test on the map first.
#include "scene/Section.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <thread>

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

// One number of the line's text, up to a comma or the end; false unless it is a
// whole finite number.
bool number(const char*& at, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(at, &end);
    if (end == at || errno != 0 || !std::isfinite(value)) return false;
    at = end;
    return true;
}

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

void selectShare(const SceneArrays& scene, const SectionGeometry& g, double halfWidthKm, const CapTest& cap,
                 int first, int end, SectionQuakes& out) {
    for (int i = first; i < end; ++i) {
        const QuakeRecord& quake = scene.quakes[i];
        if (!cap.passes(quake.position.y + scene.centreY, quake.position.x + scene.centreX)) continue;
        const SectionPlace place = placeOnSection(g, latitudeOfQuake(scene, quake), longitudeOfQuake(scene, quake));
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
    const char* at = text;
    int count = 0;
    while (count < 5) {
        if (!number(at, values[count])) return false;
        ++count;
        if (*at == '\0') break;
        if (*at != ',') return false;
        ++at;
    }
    if (*at != '\0' || count < 4) return false;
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
    // The point's coordinates on a globe turned so that the line runs along its
    // equator from A at longitude 0: the longitude is the arc along, the latitude
    // (to the left, towards the pole) the arc off the line.
    const double left = std::asin(std::clamp(dot(x, g.pole), -1.0, 1.0));
    const double along = std::atan2(dot(x, g.forward), dot(x, g.a));
    return SectionPlace{along * earthRadiusKm, -left * earthRadiusKm};
}

bool inSectionBand(const SectionGeometry& geometry, const SectionPlace& place, double halfWidthKm) {
    return place.alongKm >= 0.0 && place.alongKm <= geometry.lengthKm && std::fabs(place.acrossKm) <= halfWidthKm;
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
    const int shares = std::max(1, std::min(threads, count / fewestPerShare));
    std::vector<SectionQuakes> found(static_cast<size_t>(shares));
    std::vector<std::thread> workers;
    for (int s = 0; s < shares; ++s) {
        const int first = static_cast<int>(static_cast<int64_t>(count) * s / shares);
        const int end = static_cast<int>(static_cast<int64_t>(count) * (s + 1) / shares);
        SectionQuakes& out = found[static_cast<size_t>(s)];
        if (s + 1 == shares) {
            selectShare(scene, g, line.halfWidthKm, cap, first, end, out);
        } else {
            workers.emplace_back([&, first, end] { selectShare(scene, g, line.halfWidthKm, cap, first, end, out); });
        }
    }
    for (std::thread& worker : workers) worker.join();
    if (shares == 1) return std::move(found[0]);
    SectionQuakes all;
    for (const SectionQuakes& share : found) {
        all.index.insert(all.index.end(), share.index.begin(), share.index.end());
        all.alongKm.insert(all.alongKm.end(), share.alongKm.begin(), share.alongKm.end());
        all.acrossKm.insert(all.acrossKm.end(), share.acrossKm.begin(), share.acrossKm.end());
        all.deepestKm = std::max(all.deepestKm, share.deepestKm);
    }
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
