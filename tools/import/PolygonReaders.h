// Readers of land or coast polygons: GeoJSON and TopoJSON (as world-atlas ships Natural
// Earth). Each throws ImportError on bad input.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "import/GeoRecords.h"
#include "import/JsonText.h"

// GeometryCollections may hold GeometryCollections this many levels deep; deeper is refused.
constexpr size_t deepestCollections = 64;

// The most points the rings of one conversion may hold in all, unless raised: far more
// than any coast line the viewer can show, far less than a machine's memory.
constexpr size_t defaultMaxPoints = 10000000;

// Every ring (outer and holes) of the Polygon and MultiPolygon geometries of a GeoJSON
// FeatureCollection, Feature or bare geometry; GeometryCollections are entered and null
// geometries skipped. The repeated closing point of each ring is dropped.
// Takes each ring (or line) as it is read.
using RingSink = std::function<void(GeoRing&&)>;

// More than maxPoints points in all is refused. Each ring goes to onRing as soon as it is read.
void readPolygonGeoJson(const std::string& file, const JsonText& content, const RingSink& onRing,
                        size_t maxPoints = defaultMaxPoints);
// The same, the rings collected.
std::vector<GeoRing> readPolygonGeoJson(const std::string& file, const JsonText& content,
                                        size_t maxPoints = defaultMaxPoints);

// What a TopoJSON Topology gives: the rings of its land and the lines of its borders.
struct TopoJsonOutlines {
    GeoOutlines outlines;
    std::vector<std::string> borderObjects;  // the names of borderNames the topology has
};

// The rings of the Polygon and MultiPolygon geometries of a TopoJSON Topology, its arcs
// decoded (quantized and delta-encoded when the topology has a transform; a negative
// arc index ~i is arc i reversed). objectNames picks the objects whose rings are read;
// when it is empty, an object named "land" alone (world-atlas ships it beside "countries",
// whose rings would draw the coast again), else none when the topology has one of
// borderNames (it is read for its borders), else every object.
// For each object of borderNames that the topology has, the arcs that two of its member
// geometries share (the borders between countries or states, never the coast, which only
// one of them has) are added as open lines, in arc order.
// More than maxPoints points in all, counted as arcs are joined, are refused, so reusing
// one arc over and over cannot blow a small file up.
// Each ring goes to onRing as soon as it is joined, then each border line to onLine;
// returns the names of borderNames the topology has.
std::vector<std::string> readTopoJson(const std::string& file, const JsonText& content,
                                      const std::vector<std::string>& objectNames,
                                      const std::vector<std::string>& borderNames, const RingSink& onRing,
                                      const RingSink& onLine, size_t maxPoints = defaultMaxPoints);
// The same, collected.
TopoJsonOutlines readTopoJson(const std::string& file, const JsonText& content,
                              const std::vector<std::string>& objectNames,
                              const std::vector<std::string>& borderNames = {}, size_t maxPoints = defaultMaxPoints);
