// One quake line; coordinates with 4 decimals are about 10 m.
#include "common/QuakeLine.h"

#include <algorithm>
#include <cstdio>

#include "common/CivilTime.h"

int formatQuakeLine(int64_t hundredths, double latitude, double longitude, double magnitude, int magnitudeDecimals,
                    double depthKm, char line[quakeLineCapacity]) {
    const CivilTime time = civilFromHundredths(hundredths);
    char clock[10];
    formatClock(time, clock);
    const int length = std::snprintf(line, quakeLineCapacity, "%d,%02d,%02d,%s,%.4f,%.4f,%.*f,%.2f\n", time.year,
                                     time.month, time.day, clock, latitude, longitude, magnitudeDecimals, magnitude,
                                     depthKm);
    return std::min(length, quakeLineCapacity - 1);
}
