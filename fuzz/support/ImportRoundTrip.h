// What the importer's fuzz targets do with a reader's result: the tool's own
// selection steps and writers, then the viewer's loader on the written file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/GeoRecords.h"

// The input bytes as the readers take them: the whole file as one string.
std::string inputText(const uint8_t* data, size_t size);

// Each runs the selection steps without a box and with boxes in degrees east,
// in degrees west of Greenwich and across the date line, writes each result as
// tremvis-import does, and loads one of them (chosen by variant) with the
// viewer's loader: every record written must come back, none skipped. Aborts
// when one does not.
void roundTripQuakes(const std::vector<ImportedQuake>& quakes, size_t variant);
void roundTripRings(const GeoOutlines& outlines, size_t variant);
void roundTripCities(const std::vector<ImportedCity>& cities, size_t variant);
