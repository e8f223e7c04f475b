// The quake line of the viewer's earthquake file, written from the tools' own instant:
// hundredths of a second since 1970, split by the Gregorian calendar.
#pragma once

#include <cstdint>

#include "format/QuakeLine.h"

// formatQuakeLine (format/QuakeLine.h) of the UTC instant hundredths (since 1970).
int formatQuakeLine(int64_t hundredths, double latitude, double longitude, double magnitude, int magnitudeDecimals,
                    double depthKm, char line[quakeLineCapacity]);
