// GeoJSON and TopoJSON polygons into plain rings of latitude and longitude.
#include "import/PolygonReaders.h"

#include <algorithm>

#include "import/ImportError.h"
#include "import/InputFile.h"

using nlohmann::json;

namespace {

const char* const polygonTypes = "\"Polygon\", \"MultiPolygon\" or \"GeometryCollection\"";

// The viewer closes each loop itself, so a ring that repeats its first point ends before it.
void addRing(GeoRing ring, const RingSink& onRing) {
    if (ring.size() > 1 && ring.front().latitude == ring.back().latitude &&
        ring.front().longitude == ring.back().longitude)
        ring.pop_back();
    if (ring.size() >= 3) onRing(std::move(ring));
}

const json& member(const std::string& file, const json& object, const std::string& path, const char* key,
                   const char* expected) {
    const json* found = findMember(object, key);
    if (found == nullptr) failAtPath(file, path + "/" + key, std::string("expected ") + expected + ", found nothing");
    return *found;
}

const json& arrayMember(const std::string& file, const json& object, const std::string& path, const char* key,
                        const char* expected) {
    const json& found = member(file, object, path, key, expected);
    if (!found.is_array()) failAtPath(file, path + "/" + key, std::string("expected ") + expected + ", found " + describeJson(found));
    return found;
}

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


// The arcs of a topology as parsed (packed where they could be) and how to decode them.
// The arcs of a topology as parsed (packed where they could be) and how to decode them.
struct Topology {
    std::vector<const json*> arcs;  // in the parsed document
    bool quantized = false;
    double scale[2] = {1.0, 1.0};
    double translate[2] = {0.0, 0.0};
};

// Calls take(i, point) for each position of arc, decoded to degrees, reporting the first
// position that is malformed or out of range at path.
template <typename Take>
void decodeArc(const std::string& file, const Topology& topology, const json& arc, const std::string& path, const Take& take) {
    // Quantized arcs hold the first position and then differences to the one before.
    double x = 0.0;
    double y = 0.0;
    const auto decoded = [&](size_t i, double px, double py) {
        GeoPoint point{py, px};
        if (topology.quantized) {
            x += px;
            y += py;
            point = GeoPoint{y * topology.scale[1] + topology.translate[1], x * topology.scale[0] + topology.translate[0]};
        }
        // The transform can take a position anywhere, even past a double's range.
        if (!(point.latitude >= -90.0 && point.latitude <= 90.0))
            failAtPath(file, path + "/" + std::to_string(i),
                       "expected a latitude from -90 to 90, found " + std::to_string(point.latitude));
        if (!(point.longitude >= -360.0 && point.longitude <= 360.0))
            failAtPath(file, path + "/" + std::to_string(i),
                       "expected a longitude from -360 to 360, found " + std::to_string(point.longitude));
        take(i, point);
    };
    if (arc.is_binary()) {
        size_t i = 0;
        PackedPositions(arc).forEach([&](double x, double y) { decoded(i++, x, y); });
        return;
    }
    for (size_t i = 0; i < arc.size(); ++i) {
        const json& p = arc[i];
        if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number())
            failAtPath(file, path + "/" + std::to_string(i), "expected a position [x, y], found " + describeJson(p));
        decoded(i, p[0].get<double>(), p[1].get<double>());
    }
}

size_t arcSize(const json& arc) { return arc.is_binary() ? PackedPositions(arc).size() : arc.size(); }

// Reads the transform and checks every arc once; the arcs are decoded again each time a
// ring uses them, so that only their packed form is held.
Topology decodeArcs(const std::string& file, const json& root) {
    Topology topology;
    const json* transform = findMember(root, "transform");
    topology.quantized = transform != nullptr && !transform->is_null();
    if (topology.quantized) {
        const json& scaleValue = member(file, *transform, "/transform", "scale", "[x scale, y scale]");
        const json& translateValue = member(file, *transform, "/transform", "translate", "[x offset, y offset]");
        for (int k = 0; k < 2; ++k) {
            if (!scaleValue.is_array() || scaleValue.size() != 2 || !scaleValue[k].is_number())
                failAtPath(file, "/transform/scale", "expected [x scale, y scale], found " + describeJson(scaleValue));
            if (!translateValue.is_array() || translateValue.size() != 2 || !translateValue[k].is_number())
                failAtPath(file, "/transform/translate", "expected [x offset, y offset], found " + describeJson(translateValue));
            topology.scale[k] = scaleValue[k].get<double>();
            topology.translate[k] = translateValue[k].get<double>();
        }
    }
    const json& arcs = arrayMember(file, root, "", "arcs", "an array of arcs");
    topology.arcs.reserve(arcs.size());
    for (size_t a = 0; a < arcs.size(); ++a) {
        const std::string path = "/arcs/" + std::to_string(a);
        const json& arc = arcs[a];
        if (!arc.is_array() && !arc.is_binary())
            failAtPath(file, path, "expected an arc (an array of positions), found " + describeJson(arc));
        decodeArc(file, topology, arc, path, [](size_t, const GeoPoint&) {});
        topology.arcs.push_back(&arc);
    }
    return topology;
}

// Counts the points the rings of one conversion hold, so that a small file cannot
// expand into gigabytes (a TopoJSON arc referenced over and over).
struct PointBudget {
    size_t left;
    size_t limit;

    void spend(const std::string& file, const std::string& path, size_t points) {
        if (points > left)
            failAtPath(file, path,
                       "expected rings of at most " + std::to_string(limit) +
                           " points in all, found more (--max-points raises the limit)");
        left -= points;
    }
};

// The rings of one Polygon or MultiPolygon, each read by readRing from its JSON at its
// path; or, for a GeometryCollection, its array of member geometries (nullptr otherwise).
// ringsKey names the member that holds the rings: "coordinates" (positions) in GeoJSON,
// "arcs" (arc indices) in TopoJSON. A null geometry holds nothing; so does a geometry
// whose type is null, where nullTypeIsEmpty (TopoJSON).
template <typename ReadRing>
const json* polygonRings(const std::string& file, const json& geometry, const std::string& path, const char* ringsKey,
                         const char* ringsExpected, bool nullTypeIsEmpty, const ReadRing& readRing,
                         const RingSink& rings) {
    if (geometry.is_null()) return nullptr;
    const json& type = member(file, geometry, path, "type", polygonTypes);
    if (nullTypeIsEmpty && type.is_null()) return nullptr;
    if (type == "GeometryCollection") return &arrayMember(file, geometry, path, "geometries", "an array of geometries");
    if (type != "Polygon" && type != "MultiPolygon")
        failAtPath(file, path + "/type", std::string("expected ") + polygonTypes + ", found " + describeJson(type));
    const json& polygons = arrayMember(file, geometry, path, ringsKey, ringsExpected);
    const std::string at = path + "/" + ringsKey;
    if (type == "Polygon") {
        for (size_t r = 0; r < polygons.size(); ++r) addRing(readRing(polygons[r], at + "/" + std::to_string(r)), rings);
        return nullptr;
    }
    for (size_t p = 0; p < polygons.size(); ++p) {
        const json& polygon = polygons[p];
        const std::string polygonPath = at + "/" + std::to_string(p);
        if (!polygon.is_array()) failAtPath(file, polygonPath, "expected a polygon (an array of rings), found " + describeJson(polygon));
        for (size_t r = 0; r < polygon.size(); ++r)
            addRing(readRing(polygon[r], polygonPath + "/" + std::to_string(r)), rings);
    }
    return nullptr;
}

// The rings of geometry and of every geometry its GeometryCollections hold, in file order.
// The collections are walked with a stack of their own, at most deepestCollections deep,
// so no input can run the walk out of the process's stack.
template <typename ReadRing>
void geometryRings(const std::string& file, const json& geometry, const std::string& path, const char* ringsKey,
                   const char* ringsExpected, bool nullTypeIsEmpty, const ReadRing& readRing, const RingSink& rings) {
    struct Collection {
        const json* members;
        size_t next;
        std::string path;  // of the members array
    };
    std::vector<Collection> open;
    const json* current = &geometry;
    std::string currentPath = path;
    for (;;) {
        if (const json* members =
                polygonRings(file, *current, currentPath, ringsKey, ringsExpected, nullTypeIsEmpty, readRing, rings)) {
            if (open.size() == deepestCollections)
                failAtPath(file, currentPath,
                           "expected GeometryCollections nested at most " + std::to_string(deepestCollections) +
                               " deep, found deeper nesting");
            open.push_back(Collection{members, 0, currentPath + "/geometries"});
        }
        while (!open.empty() && open.back().next == open.back().members->size()) open.pop_back();
        if (open.empty()) return;
        Collection& top = open.back();
        currentPath = top.path + "/" + std::to_string(top.next);
        current = &(*top.members)[top.next++];
    }
}

GeoRing topoRing(const std::string& file, const Topology& topology, const json& indices, const std::string& path,
                 PointBudget& budget) {
    if (!indices.is_array()) failAtPath(file, path, "expected a ring (an array of arc indices), found " + describeJson(indices));
    GeoRing ring;
    const long arcCount = static_cast<long>(topology.arcs.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        const json& index = indices[i];
        if (!index.is_number_integer())
            failAtPath(file, path + "/" + std::to_string(i), "expected an arc index, found " + describeJson(index));
        const long value = index.get<long>();
        const bool reversed = value < 0;
        const long arcIndex = reversed ? ~value : value;
        if (arcIndex >= arcCount)
            failAtPath(file, path + "/" + std::to_string(i),
                       "expected an arc index below " + std::to_string(arcCount) + ", found " + std::to_string(value));
        const json& source = *topology.arcs[static_cast<size_t>(arcIndex)];
        // The budget is spent before the points are decoded, so a bomb stops at the limit.
        const size_t points = arcSize(source);
        budget.spend(file, path + "/" + std::to_string(i), points);
        GeoRing arc;
        arc.reserve(points);
        decodeArc(file, topology, source, "/arcs/" + std::to_string(arcIndex),
                  [&](size_t, const GeoPoint& point) { arc.push_back(point); });
        if (reversed) std::reverse(arc.begin(), arc.end());
        // Consecutive arcs share their joining point; it is kept once.
        ring.insert(ring.end(), arc.begin() + (ring.empty() || arc.empty() ? 0 : 1), arc.end());
    }
    return ring;
}

void geoJsonGeometry(const std::string& file, const json& geometry, const std::string& path, PointBudget& budget,
                     const RingSink& rings) {
    geometryRings(file, geometry, path, "coordinates", "an array of rings", false,
                  [&](const json& ring, const std::string& ringPath) {
                      GeoRing read = geoJsonRing(file, ring, ringPath);
                      budget.spend(file, ringPath, read.size());
                      return read;
                  },
                  rings);
}

void topoGeometry(const std::string& file, const Topology& topology, const json& geometry, const std::string& path,
                  PointBudget& budget, const RingSink& rings) {
    geometryRings(file, geometry, path, "arcs", "an array of rings of arc indices", true,
                  [&](const json& ring, const std::string& ringPath) {
                      return topoRing(file, topology, ring, ringPath, budget);
                  },
                  rings);
}

// The arcs that two or more members of the object share, as lines. A GeometryCollection's
// members are its areas (a country, a state); any other geometry is one area and has none.
void topoBorders(const std::string& file, const Topology& topology, const json& object, const std::string& path,
                 PointBudget& budget, const RingSink& onLine) {
    std::vector<int> owners(topology.arcs.size(), 0);
    std::vector<int> lastOwner(topology.arcs.size(), -1);
    const json* members = nullptr;
    if (object.is_object()) {
        const json* type = findMember(object, "type");
        if (type != nullptr && *type == "GeometryCollection")
            members = &arrayMember(file, object, path, "geometries", "an array of geometries");
    }
    if (members == nullptr) return;
    const long arcCount = static_cast<long>(topology.arcs.size());
    for (size_t m = 0; m < members->size(); ++m) {
        const std::string memberPath = path + "/geometries/" + std::to_string(m);
        geometryRings(file, (*members)[m], memberPath, "arcs", "an array of rings of arc indices", true,
                      [&](const json& indices, const std::string& ringPath) {
                          if (!indices.is_array())
                              failAtPath(file, ringPath, "expected a ring (an array of arc indices), found " + describeJson(indices));
                          for (size_t i = 0; i < indices.size(); ++i) {
                              const json& index = indices[i];
                              const long value = index.is_number_integer() ? index.get<long>() : arcCount;
                              const long arc = value < 0 ? ~value : value;
                              if (arc >= arcCount)
                                  failAtPath(file, ringPath + "/" + std::to_string(i),
                                             "expected an arc index below " + std::to_string(arcCount) + ", found " +
                                                 describeJson(index));
                              const size_t at = static_cast<size_t>(arc);
                              if (lastOwner[at] != static_cast<int>(m)) ++owners[at];
                              lastOwner[at] = static_cast<int>(m);
                          }
                          return GeoRing();
                      },
                      [](GeoRing&&) {});
    }
    for (size_t a = 0; a < topology.arcs.size(); ++a) {
        const size_t points = arcSize(*topology.arcs[a]);
        if (owners[a] < 2 || points < 2) continue;
        budget.spend(file, path, points);
        GeoLine line;
        line.reserve(points);
        decodeArc(file, topology, *topology.arcs[a], "/arcs/" + std::to_string(a),
                  [&](size_t, const GeoPoint& point) { line.push_back(point); });
        onLine(std::move(line));
    }
}

// A JSON pointer segment: '~' and '/' in an object name are escaped.
std::string pointerSegment(const std::string& name) {
    std::string escaped;
    for (char c : name) {
        if (c == '~') escaped += "~0";
        else if (c == '/') escaped += "~1";
        else escaped += c;
    }
    return escaped;
}

}  // namespace

void readPolygonGeoJson(const std::string& file, const JsonText& content, const RingSink& onRing, size_t maxPoints) {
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
        geoJsonGeometry(file, member(file, feature, path, "geometry", "a geometry or null"), path + "/geometry", budget, onRing);
        return true;
    };
    const json root = parseJson(file, content, stream);
    const json& type = member(file, root, "", "type", "\"FeatureCollection\", \"Feature\" or a geometry");
    if (type == "FeatureCollection") {
        const json& features = arrayMember(file, root, "", "features", "an array of features");
        for (size_t i = 0; i < features.size(); ++i) {
            const std::string path = "/features/" + std::to_string(i);
            geoJsonGeometry(file, member(file, features[i], path, "geometry", "a geometry or null"), path + "/geometry", budget, onRing);
        }
    } else if (type == "Feature") {
        geoJsonGeometry(file, member(file, root, "", "geometry", "a geometry or null"), "/geometry", budget, onRing);
    } else {
        geoJsonGeometry(file, root, "", budget, onRing);
    }
}

std::vector<GeoRing> readPolygonGeoJson(const std::string& file, const JsonText& content, size_t maxPoints) {
    std::vector<GeoRing> rings;
    readPolygonGeoJson(file, content, [&](GeoRing&& ring) { rings.push_back(std::move(ring)); }, maxPoints);
    return rings;
}

std::vector<std::string> readTopoJson(const std::string& file, const JsonText& content,
                                      const std::vector<std::string>& objectNames,
                                      const std::vector<std::string>& borderNames, const RingSink& onRing,
                                      const RingSink& onLine, size_t maxPoints) {
    // Each arc is packed as soon as it is parsed: its positions are most of the document.
    JsonStream stream;
    stream.onArray = [](const JsonKeys& keys, json& array) {
        if (keys.size() == 2 && keys[0] == "arcs" && keys[1].empty()) packPositions(array, [](double, double) { return true; });
    };
    const json root = parseJson(file, content, stream);
    const json& type = member(file, root, "", "type", "\"Topology\"");
    if (type != "Topology") failAtPath(file, "/type", "expected \"Topology\", found " + describeJson(type));
    const json& objects = member(file, root, "", "objects", "an object of named geometries");
    if (!objects.is_object()) failAtPath(file, "/objects", "expected an object of named geometries, found " + describeJson(objects));
    const Topology topology = decodeArcs(file, root);

    std::vector<std::string> borderObjects;
    for (const std::string& name : borderNames) {
        if (findMember(objects, name.c_str()) != nullptr) borderObjects.push_back(name);
    }
    PointBudget budget{maxPoints, maxPoints};
    if (objectNames.empty()) {
        if (const json* land = findMember(objects, "land")) {
            topoGeometry(file, topology, *land, "/objects/land", budget, onRing);
        } else if (borderObjects.empty()) {
            for (const auto& [name, geometry] : objects.items())
                topoGeometry(file, topology, geometry, "/objects/" + pointerSegment(name), budget, onRing);
        }
    }
    for (const std::string& name : objectNames) {
        const json* geometry = findMember(objects, name.c_str());
        if (geometry == nullptr) {
            std::string known;
            for (const auto& item : objects.items()) known += (known.empty() ? "" : ", ") + item.key();
            failAtPath(file, "/objects/" + pointerSegment(name), "no such object; the topology has: " + cutInput(known));
        }
        topoGeometry(file, topology, *geometry, "/objects/" + pointerSegment(name), budget, onRing);
    }
    for (const std::string& name : borderObjects)
        topoBorders(file, topology, objects[name], "/objects/" + pointerSegment(name), budget, onLine);
    return borderObjects;
}

TopoJsonOutlines readTopoJson(const std::string& file, const JsonText& content,
                              const std::vector<std::string>& objectNames, const std::vector<std::string>& borderNames,
                              size_t maxPoints) {
    TopoJsonOutlines result;
    result.borderObjects = readTopoJson(
        file, content, objectNames, borderNames, [&](GeoRing&& ring) { result.outlines.rings.push_back(std::move(ring)); },
        [&](GeoLine&& line) { result.outlines.lines.push_back(std::move(line)); }, maxPoints);
    return result;
}
