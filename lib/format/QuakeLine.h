// The viewer's earthquake line as every tool writes it: its date and time fields, the
// coordinates, the magnitude and the depth, formatted as printf would.
#pragma once

#include "format/InputFormats.h"

// Room for one quake line and its terminating zero.
constexpr int quakeLineCapacity = 128;

// A quake's date and time of day as its year, month, day and HHMMSS.hh fields carry them.
struct QuakeLineTime {
    int year;
    int month;       // 1 to 12
    int day;         // 1 to 31
    int hour;        // 0 to 23
    int minute;      // 0 to 59
    int second;      // 0 to 59
    int hundredths;  // 0 to 99
};

// Formats "year,month,day,HHMMSS.hh,latitude,longitude,magnitude,depth" and a line feed into
// line: coordinates with 4 decimals, the magnitude with magnitudeDecimals (1 or 2) and the
// depth in km with 2, as printf's %.Nf rounds. Returns the length written; 0 when the values
// do not fit the line (none that a catalogue holds).
int formatQuakeLine(const QuakeLineTime& time, double latitude, double longitude, double magnitude,
                    int magnitudeDecimals, double depthKm, char line[quakeLineCapacity]);
