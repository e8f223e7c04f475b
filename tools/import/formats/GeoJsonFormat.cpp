// GeoJSON: Point features of quake feeds, and Polygon geometries of land into plain rings.
#include "import/formats/GeoJsonFormat.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "import/input/BadInput.h"
#include "import/IsoTime.h"
#include "import/formats/QuakeValues.h"
#include "import/input/JsonInput.h"

using nlohmann::json;

namespace {

// Times in milliseconds since 1970 are taken for the years 0 to 9999 that ISO times
// can write; beyond them no catalogue holds a quake, and the number need not fit 64 bits.
constexpr double earliestMilliseconds = -62167219200000.0;  // 0000-01-01T00:00:00Z
constexpr double latestMilliseconds = 253402300799999.0;    // 9999-12-31T23:59:59.999Z

// Floor division: an instant just before 1970 belongs to the hundredth before, not after.
int64_t hundredthsFromMilliseconds(int64_t milliseconds) {
    int64_t q = milliseconds / 10;
    if (milliseconds % 10 != 0 && milliseconds < 0) --q;
    return q;
}

// EMSC writes a two-letter code: known (k), suspected (s) or felt (f), then e for an
// earthquake or x for an explosion. Other codes are kept as written, so they can be named.
std::string emscType(std::string_view code) {
    const std::string type = normalType(code);
    if (type.size() == 2 && (type[0] == 'k' || type[0] == 's' || type[0] == 'f')) {
        if (type[1] == 'e') return earthquakeType;
        if (type[1] == 'x') return "explosion";
    }
    return type.empty() ? type : "evtype " + type;
}

// One quake from a Feature of a USGS or EMSC feed at path at.
ImportedQuake quakeOfFeature(const std::string& file, const json& feature, const std::string& at) {
    const json* geometry = findMember(feature, "geometry");
    const json* geometryType = geometry ? findMember(*geometry, "type") : nullptr;
    if (geometryType == nullptr || *geometryType != "Point")
        failAtPath(file, at + "/geometry/type",
                   "expected \"Point\", found " + (geometryType ? describeJson(*geometryType) : "nothing"));
    const json* coordinates = findMember(*geometry, "coordinates");
    if (coordinates == nullptr || !coordinates->is_array() || coordinates->size() < 2)
        failAtPath(file, at + "/geometry/coordinates",
                   "expected [longitude, latitude, depth], found " + (coordinates ? describeJson(*coordinates) : "nothing"));
    for (size_t k = 0; k < coordinates->size() && k < 3; ++k) {
        if (!(*coordinates)[k].is_number())
            failAtPath(file, at + "/geometry/coordinates/" + std::to_string(k),
                       "expected a number, found " + describeJson((*coordinates)[k]));
    }
    const json* properties = findMember(feature, "properties");
    if (properties == nullptr || !properties->is_object())
        failAtPath(file, at + "/properties", "expected an object, found " + (properties ? describeJson(*properties) : "nothing"));

    ImportedQuake quake{};
    quake.longitude = (*coordinates)[0].get<double>();
    quake.latitude = (*coordinates)[1].get<double>();
    const json* time = findMember(*properties, "time");
    bool emsc = false;
    if (time != nullptr && time->is_number()) {
        const double milliseconds = std::floor(time->get<double>());
        if (!(milliseconds >= earliestMilliseconds && milliseconds <= latestMilliseconds))
            failAtPath(file, at + "/properties/time",
                       "expected milliseconds since 1970 of a year from 0 to 9999, found " + time->dump());
        quake.hundredths = hundredthsFromMilliseconds(static_cast<int64_t>(milliseconds));
    } else if (time != nullptr && time->is_string() && parseIsoTime(time->get<std::string>(), quake.hundredths)) {
        emsc = true;
    } else {
        failAtPath(file, at + "/properties/time",
                   std::string("expected milliseconds since 1970 or ") + isoExample + ", found " +
                       (time ? describeJson(*time) : "nothing"));
    }
    const json* depth = findMember(*properties, "depth");
    if (emsc && depth != nullptr && depth->is_number()) {
        quake.depthKm = depth->get<double>();
    } else if (coordinates->size() >= 3) {
        quake.depthKm = (*coordinates)[2].get<double>() * (emsc ? -1.0 : 1.0);
    } else {
        failAtPath(file, at + "/geometry/coordinates", "expected [longitude, latitude, depth], found no depth");
    }
    const json* magnitude = findMember(*properties, "mag");
    quake.hasMagnitude = magnitude != nullptr && !magnitude->is_null();
    if (quake.hasMagnitude) {
        if (!magnitude->is_number())
            failAtPath(file, at + "/properties/mag", "expected a number or null, found " + describeJson(*magnitude));
        quake.magnitude = magnitude->get<double>();
    }
    // USGS names the type in "type", EMSC in a code in "evtype"; either may be absent.
    if (const json* type = findMember(*properties, "type"); type != nullptr && type->is_string())
        quake.eventType = normalType(type->get<std::string>());
    else if (const json* code = findMember(*properties, "evtype"); code != nullptr && code->is_string())
        quake.eventType = emscType(code->get<std::string>());
    if (const json* id = findMember(feature, "id"); id != nullptr && (id->is_string() || id->is_number_integer()))
        quake.id = id->is_string() ? id->get<std::string>() : id->dump();
    if (const json* updated = findMember(*properties, "updated"); updated != nullptr && updated->is_number()) {
        const double milliseconds = std::floor(updated->get<double>());
        quake.hasUpdated = milliseconds >= earliestMilliseconds && milliseconds <= latestMilliseconds;
        if (quake.hasUpdated) quake.updated = hundredthsFromMilliseconds(static_cast<int64_t>(milliseconds));
    } else if (const json* revised = findMember(*properties, "lastupdate"); revised != nullptr && revised->is_string()) {
        quake.hasUpdated = parseIsoTime(revised->get<std::string>(), quake.updated);
    }
    checkPosition(quake.latitude, quake.longitude,
                  [&](const std::string& what) { failAtPath(file, at + "/geometry/coordinates", what); });
    checkMagnitudeAndDepth(quake, [&](const std::string& what) { failAtPath(file, at, what); });
    return quake;
}

}  // namespace

std::vector<ImportedQuake> readQuakeGeoJson(const std::string& file, const JsonText& content) {
    // Each feature becomes a quake as soon as it is parsed and is then dropped, so the
    // document is never held whole; a feed whose "type" comes after its features is read whole.
    std::vector<ImportedQuake> quakes;
    JsonStream stream;
    stream.elementsKey = "features";
    stream.onElement = [&](size_t index, const json& feature, const std::string* rootType) {
        if (rootType == nullptr || *rootType != "FeatureCollection") return false;
        quakes.push_back(quakeOfFeature(file, feature, "/features/" + std::to_string(index)));
        return true;
    };
    const json root = parseJson(file, content, stream);
    const json* type = findMember(root, "type");
    // An event page offers one event as a Feature of its own (USGS's detail GeoJSON).
    if (type != nullptr && *type == "Feature") return {quakeOfFeature(file, root, "")};
    if (type == nullptr || *type != "FeatureCollection")
        failAtPath(file, "/type",
                   "expected \"FeatureCollection\" or \"Feature\", found " + (type ? describeJson(*type) : "nothing"));
    const json* features = findMember(root, "features");
    if (features == nullptr || !features->is_array())
        failAtPath(file, "/features", "expected an array of features, found " + (features ? describeJson(*features) : "nothing"));
    for (size_t i = 0; i < features->size(); ++i)
        quakes.push_back(quakeOfFeature(file, (*features)[i], "/features/" + std::to_string(i)));
    return quakes;
}

bool looksLikeGeoJson(const std::string& firstLine) { return looksLikeJson(firstLine); }

namespace {

GeoPoint position(const std::string& file, const json& value, const std::string& path) {
    if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number())
        failAtPath(file, path, "expected a position [longitude, latitude], found " + describeJson(value));
    const double longitude = value[0].get<double>();
    const double latitude = value[1].get<double>();
    if (latitude < -90.0 || latitude > 90.0)
        failAtPath(file, path, "expected a latitude from -90 to 90, found " + value[1].dump());
    if (longitude < -360.0 || longitude > 360.0)
        failAtPath(file, path, "expected a longitude from -360 to 360, found " + value[0].dump());
    return GeoPoint{latitude, longitude};
}

// The positions of a ring are in range when they may be packed while parsing; a ring with
// any position out of range or malformed stays as parsed and is reported from there.
bool inGeoJsonRange(double longitude, double latitude) {
    return latitude >= -90.0 && latitude <= 90.0 && longitude >= -360.0 && longitude <= 360.0;
}

GeoRing geoJsonRing(const std::string& file, const json& value, const std::string& path) {
    if (value.is_binary()) {
        const PackedPositions packed(value);
        GeoRing ring;
        ring.reserve(packed.size());
        packed.forEach([&](double x, double y) { ring.push_back(GeoPoint{y, x}); });
        return ring;
    }
    if (!value.is_array()) failAtPath(file, path, "expected a ring (an array of positions), found " + describeJson(value));
    GeoRing ring;
    ring.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) ring.push_back(position(file, value[i], path + "/" + std::to_string(i)));
    return ring;
}

void geoJsonGeometry(const std::string& file, const json& geometry, const std::string& path, PointBudget& budget,
                     const RingSink& rings, const RingSink* lines) {
    geometryRings(file, geometry, path, "coordinates", "an array of rings", false,
                  [&](const json& ring, const std::string& ringPath) {
                      GeoRing read = geoJsonRing(file, ring, ringPath);
                      budget.spend(file, ringPath, read.size());
                      return read;
                  },
                  rings, lines);
}

}  // namespace

void readPolygonGeoJson(const std::string& file, const JsonText& content, const RingSink& onRing, size_t maxPoints,
                        const RingSink* onLine) {
    PointBudget budget{maxPoints, maxPoints};
    // Rings are packed as soon as they are parsed, and each feature's rings go out as soon as
    // the feature is complete, so the document is never held whole; a collection whose
    // "type" comes after its features is read whole.
    JsonStream stream;
    stream.onArray = [](const JsonKeys& keys, json& array) {
        if (keys.empty() || !keys.back().empty()) return;
        if (std::find(keys.begin(), keys.end(), "coordinates") != keys.end()) packPositions(array, inGeoJsonRange);
    };
    stream.elementsKey = "features";
    stream.onElement = [&](size_t index, const json& feature, const std::string* rootType) {
        if (rootType == nullptr || *rootType != "FeatureCollection") return false;
        const std::string path = "/features/" + std::to_string(index);
        geoJsonGeometry(file, member(file, feature, path, "geometry", "a geometry or null"), path + "/geometry", budget, onRing, onLine);
        return true;
    };
    const json root = parseJson(file, content, stream);
    const json& type = member(file, root, "", "type", "\"FeatureCollection\", \"Feature\" or a geometry");
    if (type == "FeatureCollection") {
        const json& features = arrayMember(file, root, "", "features", "an array of features");
        for (size_t i = 0; i < features.size(); ++i) {
            const std::string path = "/features/" + std::to_string(i);
            geoJsonGeometry(file, member(file, features[i], path, "geometry", "a geometry or null"), path + "/geometry", budget, onRing, onLine);
        }
    } else if (type == "Feature") {
        geoJsonGeometry(file, member(file, root, "", "geometry", "a geometry or null"), "/geometry", budget, onRing, onLine);
    } else {
        geoJsonGeometry(file, root, "", budget, onRing, onLine);
    }
}

std::vector<GeoRing> readPolygonGeoJson(const std::string& file, const JsonText& content, size_t maxPoints) {
    std::vector<GeoRing> rings;
    readPolygonGeoJson(file, content, [&](GeoRing&& ring) { rings.push_back(std::move(ring)); }, maxPoints);
    return rings;
}

