// The tools' instants on the quake line.
#include "common/QuakeLine.h"

#include "common/GregorianTime.h"

int formatQuakeLine(int64_t hundredths, double latitude, double longitude, double magnitude, int magnitudeDecimals,
                    double depthKm, char line[quakeLineCapacity]) {
    // The GregorianTime argument selects the overload from format/QuakeLine.h, so this is no
    // recursion; its result is returned unchanged.
    return formatQuakeLine(gregorianFromHundredths(hundredths), latitude, longitude, magnitude, magnitudeDecimals,
                           depthKm, line);
}
