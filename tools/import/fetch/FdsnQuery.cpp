// The query parameters of the FDSN event web service (fdsnws-event 1.x) and the split of a
// time span into the pieces a service limit asks for.
#include "import/fetch/FdsnQuery.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/GregorianTime.h"
#include "format/InputFormats.h"
#include "format/StrictNumbers.h"

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string boxParameters(double south, double north, double west, double east) {
    return "minlatitude=" + number(south) + "&maxlatitude=" + number(north) + "&minlongitude=" + number(west) +
           "&maxlongitude=" + number(east);
}

}  // namespace

bool parseCircle(const std::string& text, Circle& circle) {
    double values[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = i < 2 ? text.find(',', start) : text.size();
        if (comma == std::string::npos || !parseStrictDouble(std::string_view(text).substr(start, comma - start), values[i]))
            return false;
        start = comma + 1;
    }
    if (start <= text.size()) return false;
    circle = Circle{values[0], values[1], values[2]};
    return circle.latitude >= -90.0 && circle.latitude <= 90.0 && circle.longitude >= -360.0 &&
           circle.longitude <= 360.0 && circle.radiusKm > 0.0 && circle.radiusKm <= 20015.0;
}

Region circleBox(const Circle& circle) {
    const double degrees = circle.radiusKm / kmPerDegree;
    const double south = std::max(-90.0, circle.latitude - degrees);
    const double north = std::min(90.0, circle.latitude + degrees);
    double halfWidth = 180.0;
    // Away from the poles the circle's widest point is at the latitude where a meridian
    // touches it: asin(sin(r) / cos(latitude)) either side of the centre.
    const double radians = 3.14159265358979323846 / 180.0;
    if (north < 90.0 && south > -90.0) {
        const double ratio = std::sin(degrees * radians) / std::cos(circle.latitude * radians);
        if (ratio < 1.0) halfWidth = std::asin(ratio) / radians;
    }
    return Region{circle.longitude - halfWidth, south, circle.longitude + halfWidth, north};
}

std::vector<std::string> areaParameters(const FetchSelection& selection) {
    if (selection.circle) {
        // A little more than the radius: the service's distance and the importer's may
        // differ in the last digits, and the importer keeps exactly the circle.
        const Circle& circle = *selection.circle;
        double longitude = std::fmod(circle.longitude, 360.0);
        if (longitude > 180.0) longitude -= 360.0;
        if (longitude < -180.0) longitude += 360.0;
        return {"latitude=" + number(circle.latitude) + "&longitude=" + number(longitude) +
                "&maxradius=" + number(circle.radiusKm / kmPerDegree + 0.01)};
    }
    if (!selection.box) return {std::string()};
    const Region& box = *selection.box;
    if (box.east - box.west >= 360.0) return {"minlatitude=" + number(box.south) + "&maxlatitude=" + number(box.north)};
    // The services take longitudes from -180 to 180: a box is moved there, and one that
    // crosses the date line becomes a query either side of it.
    double west = std::fmod(box.west, 360.0);
    if (west >= 180.0) west -= 360.0;
    if (west < -180.0) west += 360.0;
    const double east = west + (box.east - box.west);
    if (east <= 180.0) return {boxParameters(box.south, box.north, west, east)};
    return {boxParameters(box.south, box.north, west, 180.0), boxParameters(box.south, box.north, -180.0, east - 360.0)};
}

std::string queryParameters(const FetchSelection& selection, const std::string& area, int64_t start, int64_t end,
                            const std::string& format) {
    std::string query = "starttime=" + urlEncoded(fdsnTime(start)) + "&endtime=" + urlEncoded(fdsnTime(end));
    if (!area.empty()) query += "&" + area;
    const std::pair<const char*, const std::optional<double>*> limits[] = {
        {"minmagnitude", &selection.minMagnitude}, {"maxmagnitude", &selection.maxMagnitude},
        {"mindepth", &selection.minDepthKm},       {"maxdepth", &selection.maxDepthKm}};
    for (const auto& [name, value] : limits) {
        if (*value) query += std::string("&") + name + "=" + urlEncoded(number(**value));
    }
    if (!format.empty()) query += "&format=" + urlEncoded(format);
    return query;
}

std::string urlEncoded(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 15];
        }
    }
    return encoded;
}

std::string fdsnTime(int64_t hundredths) {
    const GregorianTime time = gregorianFromHundredths(hundredths);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second, time.hundredths);
    return text;
}

int64_t splitPoint(int64_t start, int64_t end) {
    // The largest grid first: a multiple of it strictly inside the span is the only one there.
    for (int power = 40; power >= 0; --power) {
        const int64_t grid = int64_t{100} << power;
        const int64_t candidate = (start / grid + 1) * grid - (start < 0 && start % grid != 0 ? grid : 0);
        if (candidate > start && candidate < end) return candidate;
    }
    return start + (end - start) / 2;
}

std::vector<int64_t> splitPoints(int64_t start, int64_t end, int64_t pieces) {
    if (pieces <= 2 || end - start <= pieces) return {splitPoint(start, end)};
    std::vector<int64_t> points;
    for (int power = 40; power >= -7; --power) {
        // Below a second the grid runs in hundredths: 64, 32, ... 1.
        const int64_t grid = power >= 0 ? int64_t{100} << power : int64_t{1} << (power + 7);
        const int64_t first = (start / grid + 1) * grid - (start < 0 && start % grid != 0 ? grid : 0);
        if (first >= end || (end - 1 - first) / grid + 1 < pieces - 1) continue;
        for (int64_t point = first; point < end; point += grid) points.push_back(point);
        return points;
    }
    return {splitPoint(start, end)};
}

int64_t openEnd(int64_t now, int64_t from) {
    const int64_t step = now - from > hundredthsPerDay ? 360000 : 6000;
    return (now / step + 1) * step;
}
