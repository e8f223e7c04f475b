// The scene records the loader fills and the drawing and playback read.
#pragma once

#include <cstdint>

#include "scene/CalendarDate.h"
#include "format/InputFormats.h"

// A point of the map plane; y comes from the first coordinate field of a line, x from the second.
struct MapPoint {
    float x;
    float y;
    uint8_t endsRing;  // 1 on the last point of a closed coast ring
};

// Time of day of a quake, read by position from its HHMMSS.hh field.
struct ClockTime {
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t hundredths;
};

// A position in the scene: map x and y, and the catalogue's depth (never centred).
struct SpacePoint {
    float x;
    float y;
    float depth;
};

// One catalogue entry; stored only with a magnitude above 0.
struct QuakeRecord {
    CalendarDay date;  // no text: the viewer shows only the time window's dates
    ClockTime time;
    SpacePoint position;
    float magnitude;
    float shade;  // (8 - magnitude) / 5: green of the cross colour, not clamped
};

// The viewer holds one of these per quake for its whole run: 48 bytes keeps ten
// million quakes under half a gigabyte.
static_assert(sizeof(QuakeRecord) == 48, "a quake record grows the viewer's memory by each byte ten million times");

// One city: its map position (endsRing unused) and its name.
struct CityRecord {
    MapPoint position;
    char name[cityNameLength + 1];
};
