// The QuakeML 1.2 format (basic event description, as FDSN event services write it with
// format=xml): its detector and its streaming reader, whose memory does not grow with the file.
#pragma once

#include <functional>
#include <string>

#include "import/GeoRecords.h"
#include "import/input/InputSource.h"

// True when the first line of the content opens XML, which the importer reads as QuakeML only.
bool looksLikeXml(const std::string& firstLine);

// Reads every event of input, a quakeml document (any prefix or namespace) holding
// eventParameters, and hands each on to take as it is read. An event is placed by its
// preferred origin (preferredOriginID; the first origin when none is named or the named one
// is missing) and sized by its preferred magnitude likewise; depth is in metres in QuakeML
// (kmPerDepthUnit 0.001; 1 for a file that writes km, as GeoNet's QuakeML 1.0.1 does) and km
// in the result, and a missing depth is taken as 0 km. An event without an origin is
// not handed on but counted in withoutOrigin. Throws ToolError naming the line for broken
// XML, a root that is not quakeml, or a value that is not what QuakeML says.
void readQuakeMl(InputSource& input, const std::function<void(ImportedQuake&)>& take, size_t& withoutOrigin,
                 double kmPerDepthUnit = 0.001);
