// Which of two revisions of one event a catalogue keeps.
#pragma once

#include "import/GeoRecords.h"

// True when the revision read replaces the one kept: it was updated later (a dated revision
// is later than an undated one); where neither is later (updated at the same time, or
// neither dated), when its quake line as written is the greater, then its values as read
// (time, place, depth, magnitude), then its type, so that the same revisions keep the same
// one whatever order they come in.
bool replacesRevision(const ImportedQuake& read, const ImportedQuake& kept);
