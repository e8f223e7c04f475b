// The USGS ComCat CSV format: its detector and its reader, which throws ToolError on bad input.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/GeoRecords.h"

// True when the first line is ComCat's own header, "time,latitude,longitude,depth,mag..." in
// any case; such a file keeps this exact, fast reader, and any other table is guessed.
bool hasUsgsCsvHeader(const std::string& firstLine);

// Hands out content a piece at a time: fills buffer with up to size more bytes; 0 at the end.
using ReadMore = std::function<size_t(char* buffer, size_t size)>;

// USGS CSV: a header naming the columns time, latitude, longitude, depth and mag (any
// order, further columns ignored; places may be quoted and hold commas). An empty mag is
// an event without magnitude. The content is read from readMore in blocks; sizeHint is about
// how many bytes it holds (0 when not known), for the room the events take.
std::vector<ImportedQuake> readUsgsCsv(const std::string& file, const ReadMore& readMore, size_t sizeHint);
std::vector<ImportedQuake> readUsgsCsv(const std::string& file, std::string_view content);
