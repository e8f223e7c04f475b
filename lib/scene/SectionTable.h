// A section's quakes as a table: the quakes of one frame's time window and magnitude
// filter that lie in the band, with their places against the line, and the file it
// is written to.
#pragma once

#include <string>

#include "scene/Scene.h"
#include "scene/Section.h"
#include "scene/TimeWindowOps.h"

// The table's header line, without its line feed.
inline constexpr char sectionTableHeader[] = "date,time,latitude,longitude,depth,magnitude,along_km,across_km";

// The header and its line feed, then one line a quake of quakes (the band of line
// over scene) within window's records [firstIndex, endIndex) of magnitude
// minMagnitude or more, in catalogue order: the date as year/month/day and the time
// as HHMMSS.hh, with the digits the earthquake file holds; latitude and longitude
// with 4 decimals, depth (km) and magnitude with 2; the distance along the line
// from A and the signed distance from it (positive to the right going from A to
// B), km with 3 decimals, computed in double precision.
std::string sectionTableText(const SceneArrays& scene, const SectionLine& line, const SectionQuakes& quakes,
                             const TimeWindow& window, float minMagnitude);

// Writes text to path as a whole or not at all: into a new file beside it, flushed
// to the disk, then renamed over path. False when that fails (nothing is left
// behind, errno says why).
bool writeFileWhole(const std::string& path, const std::string& text);
