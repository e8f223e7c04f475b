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

// checkPosition, then checkMagnitudeAndDepth: every value of quake a catalogue can hold.
void checkQuakeValues(const ImportedQuake& quake, const std::function<void(const std::string&)>& fail);
