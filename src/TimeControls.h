// The viewer's time controls on its records: + and - change dateStepDays, { and }
// windowDays and the open window's length, J the date entry; and the command line's
// choices of length, step and first window.
#pragma once

#include "draw/BandNote.h"
#include "draw/SharedOptions.h"
#include "scene/CalendarDate.h"

// + and -: the next step of stepDayChoices above or below dateStepDays; the window
// stays where it is.
void stepFaster();
void stepSlower();

// { and }: half or twice windowDays (1 day to the catalogue's span); an open window
// takes the new length at once, its start where it is.
void shortenWindow();
void lengthenWindow();

// Opens, Paused, the window of windowDays at the first quake on or after day; false,
// nothing changed, when no quake is that late.
bool jumpTo(const CalendarDay& day);

// J: opens the date entry.
void openEntry();

// Gives key to the date entry while it is open; true when the entry took it (the key
// then does nothing else). Enter on a day jumps there and closes the entry.
bool dateEntryTakes(unsigned char key);

// Puts the command line's time choices in force once the scene is loaded: the window's
// length, the step, and the first window at --start; false, after printing why, when
// no quake lies on or after --start.
bool applyTimeChoices(const SharedChoices& choices);

// The band's note for the viewer's state (draw/BandNote.h).
void formViewerBandNote(char (&note)[bandNoteSize]);
