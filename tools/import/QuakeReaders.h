// Readers of downloaded earthquake catalogues: USGS ComCat CSV, GeoJSON feeds (USGS and
// EMSC conventions) and FDSN event text. Each throws ImportError on bad input.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/GeoRecords.h"
#include "import/JsonText.h"

// An event type as compared: lower case without surrounding blanks ("Quarry Blast" is
// "quarry blast").
std::string normalType(std::string_view text);

// Calls fail with what is wrong when a value of quake lies outside what a catalogue can hold:
// latitude -90 to 90, longitude -360 to 360, magnitude -10 to 10, depth -1000 to 6371 km.
void checkQuakeValues(const ImportedQuake& quake, const std::function<void(const std::string&)>& fail);

// Hands out content a piece at a time: fills buffer with up to size more bytes; 0 at the end.
using ReadMore = std::function<size_t(char* buffer, size_t size)>;

// USGS CSV: a header naming the columns time, latitude, longitude, depth and mag (any
// order, further columns ignored; places may be quoted and hold commas). An empty mag is
// an event without magnitude. The content is read from readMore in blocks; sizeHint is about
// how many bytes it holds (0 when not known), for the room the events take.
std::vector<ImportedQuake> readUsgsCsv(const std::string& file, const ReadMore& readMore, size_t sizeHint);
std::vector<ImportedQuake> readUsgsCsv(const std::string& file, std::string_view content);

// A GeoJSON FeatureCollection of Point features. USGS: properties.time in milliseconds
// since 1970 and geometry [longitude, latitude, depth in km]. EMSC: properties.time as ISO
// text and geometry [longitude, latitude, -depth], properties.depth preferred when present.
// A null or missing properties.mag is an event without magnitude.
std::vector<ImportedQuake> readQuakeGeoJson(const std::string& file, const JsonText& content);

// FDSN event text: '|'-separated, a header line "#EventID|Time|Latitude|Longitude|Depth/km|
// ...|Magnitude|..." naming the columns (without one, that standard order is assumed);
// later lines starting with '#' and empty lines are skipped.
std::vector<ImportedQuake> readFdsnText(const std::string& file, const std::string& content);
