// The viewer's three input files as the loader reads them and the tools write them:
// their header lines, the order of their fields, the city name limit and the unit of
// the quake time. Header-only and free of GL, so the tools include it too.
#pragma once

#include <cstdint>

// Header lines as the tools write them, without their line feeds; the loader skips
// whatever the first line holds.
inline constexpr char landscapeFileHeader[] = "latitude,longitude";
inline constexpr char quakeFileHeader[] = "year,month,day,time,latitude,longitude,magnitude,depth";
inline constexpr char cityFileHeader[] = "latitude,longitude,name";

// The fields of a landscape line, in file order.
enum LandscapeField : int { landscapeLatitude, landscapeLongitude, landscapeFieldCount };

// The fields of an earthquake line, in file order; the time is HHMMSS.hh.
enum QuakeField : int {
    quakeYear,
    quakeMonth,
    quakeDay,
    quakeTime,
    quakeLatitude,
    quakeLongitude,
    quakeMagnitude,
    quakeDepth,
    quakeFieldCount
};

// The fields of a city line, in file order; the name may be missing.
enum CityField : int { cityLatitude, cityLongitude, cityName, cityFieldCount };

// Longest city name kept, in bytes; the loader cuts longer names, the tools write none.
constexpr int cityNameLength = 39;

// Hundredths of a second in one day; the quake time counts hundredths, as its .hh shows.
constexpr int64_t hundredthsPerDay = 8640000;
