// A deterministic synthetic earthquake catalogue for demos and benchmarks: background
// seismicity on a few faults plus scatter, Gutenberg-Richter magnitudes and Omori-law
// aftershock sequences, written as the viewer's earthquake file (header, ascending time).
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <vector>

#include "common/Region.h"

// Everything that decides the catalogue; the same settings always give the same bytes.
struct SynthSettings {
    uint64_t seed = 1906;
    int64_t quakeCount = 100000;  // exact number of quake lines written
    int startYear = 1980;         // the catalogue starts on 1 January of this year
    int years = 40;               // and ends before 1 January of startYear + years
    Region region = {-125.0, 31.0, -113.0, 43.0};  // California and Nevada; longitudes in its range
    double minMagnitude = 2.0;    // completeness magnitude, above 0
    double maxMagnitude = 8.0;    // largest magnitude drawn
    double bValue = 1.0;          // Gutenberg-Richter slope
    double maxDepthKm = 700.0;    // depths lie in 0 to maxDepthKm; above 40 some quakes are deep
};

// One generated quake before it is written.
struct SynthQuake {
    int64_t hundredths;  // since 1970-01-01T00:00:00Z
    double latitude;
    double longitude;
    double depthKm;
    double magnitude;
    int magnitudeDecimals;  // 1 or 2, as different networks report them
};

// Null when the settings can be used, else a short reason (count below 0, empty box,
// years below 1, magnitudes not 0 < min < max, depth below 0).
const char* synthSettingsProblem(const SynthSettings& settings);

// Generates settings.quakeCount quakes sorted by time ascending (ties keep generation order).
// Precondition: synthSettingsProblem(settings) is null.
std::vector<SynthQuake> generateSyntheticQuakes(const SynthSettings& settings);

// Writes the header and the quake lines. False when the settings are unusable or a write fails.
bool writeSyntheticCatalogue(std::FILE* out, const SynthSettings& settings);
bool writeSyntheticCatalogue(std::ostream& out, const SynthSettings& settings);
