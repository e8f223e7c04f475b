// What every quake reader checks and normalises the same way: event types and the ranges
// a catalogue's values can hold.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "import/GeoRecords.h"

// The example that messages about a bad ISO time give.
extern const char* const isoExample;

// An event type as compared: lower case without surrounding blanks ("Quarry Blast" is
// "quarry blast"); "null" is no type, empty.
std::string normalType(std::string_view text);

// Calls fail with what is wrong when the latitude lies outside -90 to 90 or the longitude
// outside -360 to 360.
void checkPosition(double latitude, double longitude, const std::function<void(const std::string&)>& fail);

// Calls fail with what is wrong when the magnitude (if any) lies outside -10 to 10 or the
// depth outside -1000 to 6371 km.
void checkMagnitudeAndDepth(const ImportedQuake& quake, const std::function<void(const std::string&)>& fail);

// The depths a quake can have, in km: from a mountain top to the centre of the Earth.
constexpr double highestDepthKm = -1000.0;
constexpr double deepestDepthKm = 6371.0;

// A warning about one input's depths, read in kmPerUnit km a unit where the file does not
// name its unit (QuakeML's metres, 0.001; a table's km, 1): every depth within 1 km of the
// surface as metres (km, as GeoNet's QuakeML 1.0.1 writes them?), or one past 800 km as km,
// deeper than any earthquake (metres?). Empty when the depths fit their unit.
std::string depthUnitDoubt(const ImportedQuake* quakes, size_t count, double kmPerUnit);

// checkPosition, then checkMagnitudeAndDepth: every value of quake a catalogue can hold.
void checkQuakeValues(const ImportedQuake& quake, const std::function<void(const std::string&)>& fail);
