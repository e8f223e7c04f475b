// The viewer's earthquake file as every tool writes it: the header line and one line per quake.
#pragma once

#include <cstdint>

#include "core/InputFormats.h"

// Room for one quake line and its terminating zero.
constexpr int quakeLineCapacity = 128;

// Formats "year,month,day,HHMMSS.hh,latitude,longitude,magnitude,depth" and a line feed into
// line: the UTC instant in hundredths since 1970, coordinates with 4 decimals, the magnitude
// with magnitudeDecimals (1 or 2) and the depth in km with 2, as printf's %.Nf rounds. Returns
// the length written; 0 when the values do not fit the line (none that a catalogue holds).
int formatQuakeLine(int64_t hundredths, double latitude, double longitude, double magnitude, int magnitudeDecimals,
                    double depthKm, char line[quakeLineCapacity]);
