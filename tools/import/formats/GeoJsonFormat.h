// The GeoJSON format: quakes from the feeds of USGS and EMSC, rings from land polygons.
// Each reader throws ToolError on bad input.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/GeoRecords.h"
#include "import/formats/PolygonWalk.h"
#include "import/input/JsonInput.h"

// True when the first line of the content opens JSON ({ or [), which for quakes and land
// is read as GeoJSON.
bool looksLikeGeoJson(const std::string& firstLine);

// A GeoJSON FeatureCollection of Point features, or one such Feature (the detail GeoJSON of
// an event page). USGS: properties.time in milliseconds
// since 1970 and geometry [longitude, latitude, depth in km]. EMSC: properties.time as ISO
// text and geometry [longitude, latitude, -depth], properties.depth preferred when present.
// A null or missing properties.mag is an event without magnitude.
std::vector<ImportedQuake> readQuakeGeoJson(const std::string& file, const JsonText& content);

// Every ring (outer and holes) of the Polygon and MultiPolygon geometries of a GeoJSON
// FeatureCollection, Feature or bare geometry; GeometryCollections are entered and null
// geometries skipped. The repeated closing point of each ring is dropped.
// More than maxPoints points in all is refused. Each ring goes to onRing as soon as it is read.
// With onLine, LineStrings and MultiLineStrings (a coast given as lines, as Natural Earth's
// coastline is) are read too, each open line going to onLine and each closed one to onRing.
void readPolygonGeoJson(const std::string& file, const JsonText& content, const RingSink& onRing,
                        size_t maxPoints = defaultMaxPoints, const RingSink* onLine = nullptr);
// The same, the rings collected.
std::vector<GeoRing> readPolygonGeoJson(const std::string& file, const JsonText& content,
                                        size_t maxPoints = defaultMaxPoints);
