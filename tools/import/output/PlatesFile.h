// The plate boundaries file the viewer and the movie take with --plates.
#pragma once

#include <cstdio>
#include <vector>

#include "import/GeoRecords.h"

// The header, then per boundary its title line and its points "latitude,longitude"
// (4 decimals), in the order given (format/InputFormats.h).
void writePlatesFile(std::FILE* out, const std::vector<PlateBoundary>& boundaries);
