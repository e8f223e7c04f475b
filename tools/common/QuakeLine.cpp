// The tools' instants on the quake line.
#include "common/QuakeLine.h"

#include "common/GregorianTime.h"

int formatQuakeLine(int64_t hundredths, double latitude, double longitude, double magnitude, int magnitudeDecimals,
                    double depthKm, char line[quakeLineCapacity]) {
    const GregorianTime t = gregorianFromHundredths(hundredths);
    const QuakeLineTime time{t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths};
    return formatQuakeLine(time, latitude, longitude, magnitude, magnitudeDecimals, depthKm, line);
}
