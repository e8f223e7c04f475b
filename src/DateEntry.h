// The date entry that J opens at the foot of the main window: what each key does to
// it, and the day its text names. Plain functions of the entry, which the key handler
// calls and tests call directly.
#pragma once

#include "scene/CalendarDate.h"

// The entry's state; closed, it takes no key.
struct DateEntry {
    bool open = false;
    char text[11] = {};  // digits and dashes typed, at most "YYYY-MM-DD"
    int length = 0;
    bool refused = false;  // the last Enter named no day; cleared by the next key
};

// What a key did to an open entry.
enum class EntryKey {
    notTaken,  // not the entry's (Esc, letters other than J): the key acts as it always does
    taken,     // a digit, a dash or Backspace changed the text (or the text is full)
    jump,      // Enter with a text that names a day: the caller jumps and closes the entry
    refused,   // Enter with a text that names no day: the entry stays open, marked
    closed,    // J: the entry is closed, nothing else happens
};

// Opens entry with an empty text.
void openDateEntry(DateEntry& entry);

// What key (a character code) does to an open entry, done to it.
EntryKey typeIntoDateEntry(DateEntry& entry, unsigned char key);

// The day the text names: YYYY-MM-DD, or YYYY-MM (its first day) or YYYY (1 January);
// false for any other text.
bool dateEntryDay(const DateEntry& entry, CalendarDay& day);
