// What the readers produce and the writers take: quakes, rings and cities in degrees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One catalogue event; magnitude is absent (hasMagnitude false) when the source gives none.
struct ImportedQuake {
    int64_t hundredths;  // UTC, since 1970-01-01T00:00:00Z
    double latitude;
    double longitude;
    double depthKm;      // positive downwards
    double magnitude;
    int64_t updated;     // when the catalogue last revised it (hundredths since 1970)
    // The flags side by side: a million events take 8 MB less.
    bool hasMagnitude;
    bool hasUpdated;
    // The id is a table's own column, not a service's event id, and distinct events may share
    // it (a day number, say): rows with it are taken as one event only when they agree on it.
    bool idMayRepeat;
    // What the event was, in lower case as the catalogue names it ("earthquake", "quarry
    // blast"); empty when the source does not say, which counts as an earthquake.
    std::string eventType;
    std::string id;          // the catalogue's event id; empty when it gives none
};

// The type every reader gives an earthquake, and the only one kept by default.
extern const char* const earthquakeType;

struct GeoPoint {
    double latitude;
    double longitude;
};

// A closed outline without the repeated closing point.
using GeoRing = std::vector<GeoPoint>;

// An open line from its first point to its last: a piece of coast, a border.
using GeoLine = std::vector<GeoPoint>;

// What a landscape holds: closed rings and open lines.
struct GeoOutlines {
    std::vector<GeoRing> rings;
    std::vector<GeoLine> lines;
};

// One plate boundary as the plate model gives it: its title of five bytes (the plate on the
// left as one travels along it; '-' for no subduction, '/' where the right-hand plate
// subducts under the left-hand one, a backslash where the left-hand one subducts under the
// right-hand one; the plate on the right: "EU/AF"), then its points in their order of travel.
struct PlateBoundary {
    std::string title;
    GeoLine line;
};

struct ImportedCity {
    double latitude;
    double longitude;
    std::string name;
    double population;  // 0 when the source gives none
};
