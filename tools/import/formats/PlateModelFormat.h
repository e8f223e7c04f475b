// Peter Bird's PB2002 plate boundaries (PB2002_boundaries.dig), with its detector: a title
// record per segment, its points as "longitude,latitude", and "*** end of line segment ***".
// The reader throws ToolError.
#pragma once

#include <string>
#include <vector>

#include "import/GeoRecords.h"

// True when the first line is a segment title: two letters, '-', '/' or a backslash, two
// letters ("AF-AN").
bool looksLikePlateModel(const std::string& firstLine);

// Every segment of the file, in its order, longitudes as written (some past 180). A point
// that is not two numbers, a latitude outside -90 to 90, a longitude outside -360 to 360 or
// a point before any title stops the reading with the file and line; a segment of fewer
// than two points is left out.
std::vector<PlateBoundary> readPlateModel(const std::string& file, const std::string& content);
