// Readers of land or coast polygons: GeoJSON and TopoJSON (as world-atlas ships Natural
// Earth). Each throws ImportError on bad input.
#pragma once

#include <string>
#include <vector>

#include "import/GeoRecords.h"

// Every ring (outer and holes) of the Polygon and MultiPolygon geometries of a GeoJSON
// FeatureCollection, Feature or bare geometry; GeometryCollections are entered and null
// geometries skipped. The repeated closing point of each ring is dropped.
std::vector<GeoRing> readPolygonGeoJson(const std::string& file, const std::string& content);

// Every ring of the Polygon and MultiPolygon geometries of a TopoJSON Topology, its arcs
// decoded (quantized and delta-encoded when the topology has a transform; a negative
// arc index ~i is arc i reversed). objectNames picks objects by name; empty means all.
std::vector<GeoRing> readTopoJson(const std::string& file, const std::string& content,
                                  const std::vector<std::string>& objectNames);
