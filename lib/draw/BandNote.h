// The note the viewer's time controls add to the status band, between the magnitude
// and the dates: the date entry while it is open, or the step and the window's length
// once a key has changed them.
#pragma once

#include <cstdint>

#include "draw/Cameras.h"

// Room for the longest note and its terminating zero.
constexpr int bandNoteSize = 40;

// The note's raster position (scene units, z = 0, through the main camera alone), left
// of the band's middle: clear of the magnitude text and of the dates.
constexpr float bandNoteX = -3.7f;

// Forms the note: with the entry open "Go to: " and its text and a cursor, and " (no
// such day)" after a refused Enter; else, with controlsShown, "Step N days, window M
// days"; else empty.
void formBandNote(char (&note)[bandNoteSize], bool entryOpen, const char* entryText, bool entryRefused,
                  bool controlsShown, int32_t stepDays, int32_t windowDays);

// Draws a note that is not empty in the status texts' red and GLUT_BITMAP_HELVETICA_12,
// through the main camera of a picture of aspect, over whatever is drawn. Leaves the
// projection matrix as it found it.
void drawBandNote(const char* note, double aspect = aspectRatio);
