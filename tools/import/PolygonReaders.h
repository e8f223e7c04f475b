// Readers of land or coast polygons: GeoJSON and TopoJSON (as world-atlas ships Natural
// Earth). Each throws ImportError on bad input.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "import/GeoRecords.h"

// GeometryCollections may hold GeometryCollections this many levels deep; deeper is refused.
constexpr size_t deepestCollections = 64;

// The most points the rings of one conversion may hold in all, unless raised: far more
// than any coast line the viewer can show, far less than a machine's memory.
constexpr size_t defaultMaxPoints = 10000000;

// Takes each ring as it is read.
using RingSink = std::function<void(GeoRing&&)>;

// Every ring (outer and holes) of the Polygon and MultiPolygon geometries of a GeoJSON
// FeatureCollection, Feature or bare geometry; GeometryCollections are entered and null
// geometries skipped. The repeated closing point of each ring is dropped.
// More than maxPoints points in all is refused. Each ring goes to onRing as soon as it is read.
void readPolygonGeoJson(const std::string& file, const std::string& content, const RingSink& onRing,
                        size_t maxPoints = defaultMaxPoints);
// The same, the rings collected.
std::vector<GeoRing> readPolygonGeoJson(const std::string& file, const std::string& content,
                                        size_t maxPoints = defaultMaxPoints);

// Every ring of the Polygon and MultiPolygon geometries of a TopoJSON Topology, its arcs
// decoded (quantized and delta-encoded when the topology has a transform; a negative
// arc index ~i is arc i reversed). objectNames picks objects by name; empty means all.
// Rings of more than maxPoints points in all, counted as their arcs are joined, are refused,
// so reusing one arc over and over cannot blow a small file up.
// Each ring goes to onRing as soon as it is joined.
void readTopoJson(const std::string& file, const std::string& content, const std::vector<std::string>& objectNames,
                  const RingSink& onRing, size_t maxPoints = defaultMaxPoints);
// The same, the rings collected.
std::vector<GeoRing> readTopoJson(const std::string& file, const std::string& content,
                                  const std::vector<std::string>& objectNames, size_t maxPoints = defaultMaxPoints);
