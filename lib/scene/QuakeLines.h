// One line of the earthquake file made a quake record, and a run of whole lines
// made records on a thread of its own: the one reading of a quake line, shared
// by the loader's line-by-line reading and its reading of a large file in
// pieces on every processor.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/SceneExtents.h"
#include "scene/SceneRecords.h"
#include "scene/SkippedLines.h"

// What a line of the earthquake file (after the header) gives: a quake, a line
// that is counted as skipped, or nothing (no comma, or a magnitude of 0 or less).
enum class QuakeLineOutcome { stored, skipped, ignored };

// Reads line (without its line feed; its fields are cut in place) into quake.
QuakeLineOutcome readQuakeLine(char* line, QuakeRecord& quake);

// The quakes of one piece of the file, in order, with what else the loader
// learns from its lines.
struct QuakePiece {
    std::vector<QuakeRecord> quakes;
    SceneExtents extents;  // of the quakes stored
    int64_t lines = 0;     // lines read
    SkippedLines skipped;  // line 1 is the piece's first
    bool outOfMemory = false;

    void clear();
};

// Reads the lines of [begin, end) into piece: each ends in a line feed, except
// perhaps the last (the file's end), which needs one writable byte at end. As
// the line-by-line reader does, a carriage return before a line feed is not
// part of the line, and a line longer than LineReader::longestLine is skipped.
// The bytes are cut in place.
void readQuakePiece(char* begin, char* end, QuakePiece& piece);
