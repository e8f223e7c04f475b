// The TopoJSON format (as world-atlas ships Natural Earth): its detector and its reader.
// The reader throws ToolError on bad input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "import/GeoRecords.h"
#include "import/formats/PolygonWalk.h"
#include "import/input/JsonInput.h"

// True when the start of the content (its first 4096 bytes are looked at) says it is a
// topology: {"type":"Topology", ...
bool looksLikeTopoJson(std::string_view head);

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
