// What one query to an FDSN event service asks for: the area, the time span and the other
// limits, written as URL parameters; and where a time span is split.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/GreatCircle.h"
#include "common/Region.h"

// The selection sent to the service (the importer's own steps then apply the box or circle,
// the times and the types to what comes back).
struct FetchSelection {
    std::optional<Region> box;
    std::optional<Circle> circle;
    int64_t from = 0;   // hundredths since 1970, included
    int64_t until = 0;  // hundredths since 1970; what is at until itself is asked for but not kept
    std::optional<double> minMagnitude, maxMagnitude, minDepthKm, maxDepthKm;
};

// Parses "LAT,LON,RADIUS_KM". False when it is not three numbers with -90 <= LAT <= 90,
// -360 <= LON <= 360 and 0 < RADIUS_KM <= 20015 (half the Earth's circumference).
bool parseCircle(const std::string& text, Circle& circle);

// The box that holds the circle, its longitudes centred on the circle's (a circle over a
// pole spans every longitude).
Region circleBox(const Circle& circle);

// The area parameters of each query a time span takes: one set for a box within -180..180
// or a circle, two for a box across the date line (each side of it), none for the world.
std::vector<std::string> areaParameters(const FetchSelection& selection);

// The parameters of a query: the area, the span from start to end (both as the service
// takes them, ends included), the magnitude and depth limits, and the format when not empty.
std::string queryParameters(const FetchSelection& selection, const std::string& area, int64_t start, int64_t end,
                            const std::string& format);

// text with every byte but letters, digits and -._~ written as %XX.
std::string urlEncoded(const std::string& text);

// "2019-03-01T12:00:00.00": hundredths since 1970 as the services read times.
std::string fdsnTime(int64_t hundredths);

// Where to split the span from start to end (start + 1 < end): at the one multiple, strictly
// inside, of the largest power of two seconds that has one there (hundredths when less
// than a second remains), so that the same span always splits at the same time and a
// longer end changes only the pieces at the end.
int64_t splitPoint(int64_t start, int64_t end);

// Where to split the span into at least pieces parts (2 or more): the multiples strictly
// inside it of the largest power of two seconds (or hundredths) that has pieces - 1 of them
// there, so that, like splitPoint, the same span and count always give the same points.
std::vector<int64_t> splitPoints(int64_t start, int64_t end, int64_t pieces);

// The end of a span asked without one, from now (both hundredths since 1970): now taken up
// to the next whole minute, or the next whole hour for a span of more than a day, so that
// reruns within it ask the same queries and find them in the cache.
int64_t openEnd(int64_t now, int64_t from);
