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
inline constexpr char platesFileHeader[] = "latitude,longitude";

// The plate boundaries file beside the three: after its header, each boundary is a title
// line without a comma, its first five bytes two plates' names around the boundary's
// kind ("PA-NA"; "EU/AF" where the plate on the right, as one travels along the line,
// subducts under the one on the left; a backslash where the left one subducts under the
// right one), then its points as latitude,longitude in their order of travel.
constexpr int plateTitleKind = 2;  // the byte of the title that gives the kind
constexpr char plainBoundary = '-';
constexpr char rightSubductsUnderLeft = '/';
constexpr char leftSubductsUnderRight = '\\';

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
