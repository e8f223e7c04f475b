// The walk GeoJSON and TopoJSON polygons share: geometries, their collections and rings,
// and the count of points that keeps a small file from expanding into gigabytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "import/GeoRecords.h"

// GeometryCollections may hold GeometryCollections this many levels deep; deeper is refused.
constexpr size_t deepestCollections = 64;

// The most points the rings of one conversion may hold in all, unless raised: far more
// than any coast line the viewer can show, far less than a machine's memory.
constexpr size_t defaultMaxPoints = 10000000;

// Takes each ring (or line) as it is read.
using RingSink = std::function<void(GeoRing&&)>;

// Hands ring to onRing without its repeated closing point, when 3 or more points remain: the
// viewer closes each loop itself.
void addRing(GeoRing ring, const RingSink& onRing);

// The member key of object; throws ToolError at path/key, saying expected, when there is none.
// path is a view so that a literal one ("", "/transform") makes no temporary string that
// the returned reference could seem to point into.
const nlohmann::json& member(const std::string& file, const nlohmann::json& object, std::string_view path,
                             const char* key, const char* expected);

// member, which must also be an array.
const nlohmann::json& arrayMember(const std::string& file, const nlohmann::json& object, std::string_view path,
                                  const char* key, const char* expected);

// Counts the points the rings of one conversion hold, so that a small file cannot
// expand into gigabytes (a TopoJSON arc referenced over and over).
struct PointBudget {
    size_t left;
    size_t limit;

    // Takes points from what is left; throws ToolError at path when they are more.
    void spend(const std::string& file, const std::string& path, size_t points);
};

// Reads one ring from its JSON at its path.
using ReadRing = std::function<GeoRing(const nlohmann::json& ring, const std::string& path)>;

// The rings of geometry (a Polygon, a MultiPolygon, or a GeometryCollection and every geometry
// it holds, at most deepestCollections deep) in file order, each read by readRing and handed
// to rings through addRing. ringsKey names the member that holds the rings: "coordinates"
// (positions) in GeoJSON, "arcs" (arc indices) in TopoJSON, described by ringsExpected in
// messages. A null geometry holds nothing; so does a geometry whose type is null, where
// nullTypeIsEmpty (TopoJSON). With lines, LineStrings and MultiLineStrings are read too:
// a line that ends where it starts goes to rings through addRing, any other of 2 or more
// points to lines as it is.
void geometryRings(const std::string& file, const nlohmann::json& geometry, const std::string& path,
                   const char* ringsKey, const char* ringsExpected, bool nullTypeIsEmpty, const ReadRing& readRing,
                   const RingSink& rings, const RingSink* lines = nullptr);
