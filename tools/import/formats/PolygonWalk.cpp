// Geometries, collections and rings, shared by the GeoJSON and TopoJSON polygon readers.
#include "import/formats/PolygonWalk.h"

#include <vector>

#include "import/input/BadInput.h"
#include "import/input/JsonInput.h"

using nlohmann::json;

namespace {

const char* const polygonTypes = "\"Polygon\", \"MultiPolygon\" or \"GeometryCollection\"";
const char* const outlineTypes =
    "\"Polygon\", \"MultiPolygon\", \"LineString\", \"MultiLineString\" or \"GeometryCollection\"";

}  // namespace

// The viewer closes each loop itself, so a ring that repeats its first point ends before it.
void addRing(GeoRing ring, const RingSink& onRing) {
    if (ring.size() > 1 && ring.front().latitude == ring.back().latitude &&
        ring.front().longitude == ring.back().longitude)
        ring.pop_back();
    if (ring.size() >= 3) onRing(std::move(ring));
}

const json& member(const std::string& file, const json& object, std::string_view path, const char* key,
                   const char* expected) {
    const json* found = findMember(object, key);
    if (found == nullptr) failAtPath(file, std::string(path) + "/" + key, std::string("expected ") + expected + ", found nothing");
    return *found;
}

const json& arrayMember(const std::string& file, const json& object, std::string_view path, const char* key,
                        const char* expected) {
    const json& found = member(file, object, path, key, expected);
    if (!found.is_array()) failAtPath(file, std::string(path) + "/" + key, std::string("expected ") + expected + ", found " + describeJson(found));
    return found;
}

void PointBudget::spend(const std::string& file, const std::string& path, size_t points) {
    if (points > left)
        failAtPath(file, path,
                   "expected rings of at most " + std::to_string(limit) +
                       " points in all, found more (--max-points raises the limit)");
    left -= points;
}

namespace {

// The rings of one Polygon or MultiPolygon, each read by readRing from its JSON at its
// path; or, for a GeometryCollection, its array of member geometries (nullptr otherwise).
// ringsKey names the member that holds the rings: "coordinates" (positions) in GeoJSON,
// "arcs" (arc indices) in TopoJSON. A null geometry holds nothing; so does a geometry
// whose type is null, where nullTypeIsEmpty (TopoJSON).
const json* polygonRings(const std::string& file, const json& geometry, const std::string& path, const char* ringsKey,
                         const char* ringsExpected, bool nullTypeIsEmpty, const ReadRing& readRing,
                         const RingSink& rings, const RingSink* lines) {
    if (geometry.is_null()) return nullptr;
    const char* const types = lines != nullptr ? outlineTypes : polygonTypes;
    const json& type = member(file, geometry, path, "type", types);
    if (nullTypeIsEmpty && type.is_null()) return nullptr;
    if (type == "GeometryCollection") return &arrayMember(file, geometry, path, "geometries", "an array of geometries");
    const bool line = lines != nullptr && (type == "LineString" || type == "MultiLineString");
    if (type != "Polygon" && type != "MultiPolygon" && !line)
        failAtPath(file, path + "/type", std::string("expected ") + types + ", found " + describeJson(type));
    const std::string at = path + "/" + ringsKey;
    // A coast given as lines (Natural Earth's coastline) is open where its ends differ; a
    // line that comes back to its start is the ring of an island.
    const auto addLine = [&](GeoLine read) {
        const bool closed = read.size() >= 4 && read.front().latitude == read.back().latitude &&
                            read.front().longitude == read.back().longitude;
        if (closed) addRing(std::move(read), rings);
        else if (read.size() >= 2) (*lines)(std::move(read));
    };
    // A LineString's positions may have been packed as they were parsed: readRing takes them.
    if (type == "LineString") {
        addLine(readRing(member(file, geometry, path, ringsKey, "an array of positions"), at));
        return nullptr;
    }
    const json& polygons = arrayMember(file, geometry, path, ringsKey, line ? "an array of lines" : ringsExpected);
    if (type == "MultiLineString") {
        for (size_t l = 0; l < polygons.size(); ++l) addLine(readRing(polygons[l], at + "/" + std::to_string(l)));
        return nullptr;
    }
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

}  // namespace

// The rings of geometry and of every geometry its GeometryCollections hold, in file order.
// The collections are walked with a stack of their own, at most deepestCollections deep,
// so no input can run the walk out of the process's stack.
void geometryRings(const std::string& file, const json& geometry, const std::string& path, const char* ringsKey,
                   const char* ringsExpected, bool nullTypeIsEmpty, const ReadRing& readRing, const RingSink& rings,
                   const RingSink* lines) {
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
                polygonRings(file, *current, currentPath, ringsKey, ringsExpected, nullTypeIsEmpty, readRing, rings,
                             lines)) {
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
