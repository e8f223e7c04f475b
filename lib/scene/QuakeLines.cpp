// The fields of a quake line, read by position and converted as atof and atoi
// would; the record is filled only for a line that makes one.
#include "scene/QuakeLines.h"

#include <cstring>
#include <new>

#include "format/FieldSplitter.h"
#include "format/InputFormats.h"
#include "format/LenientNumbers.h"
#include "format/LineReader.h"
#include "scene/FieldValues.h"

QuakeLineOutcome readQuakeLine(char* line, QuakeRecord& quake) {
    if (!hasComma(line)) return QuakeLineOutcome::ignored;
    char* fields[quakeFieldCount];
    if (splitFields(line, fields, quakeFieldCount) < quakeFieldCount) return QuakeLineOutcome::skipped;
    int32_t month = lenientAtoi(fields[quakeMonth]);
    if (month < 1 || month > 12) return QuakeLineOutcome::skipped;
    float y = fieldAsFloat(fields[quakeLatitude]);
    float x = fieldAsFloat(fields[quakeLongitude]);
    float magnitude = fieldAsFloat(fields[quakeMagnitude]);
    float depth = fieldAsFloat(fields[quakeDepth]);
    if (!allFinite(x, y) || !allFinite(magnitude, depth)) return QuakeLineOutcome::skipped;
    if (!(magnitude > 0.0f)) return QuakeLineOutcome::ignored;

    quake.date.setDay(lenientAtoi(fields[quakeYear]), month, lenientAtoi(fields[quakeDay]));
    // The time is read by position: HH MM SS . hh; a short field reads as absent digits.
    const char* time = fields[quakeTime];
    size_t timeLength = std::strlen(time);
    auto piece = [&](size_t from) { return from < timeLength ? lenientAtoiPiece(time + from, 2) : 0; };
    quake.time = ClockTime{piece(0), piece(2), piece(4), piece(7)};
    quake.position = SpacePoint{x, y, depth};
    quake.magnitude = magnitude;
    quake.shade = static_cast<float>((8.0 - magnitude) / 5.0);
    return QuakeLineOutcome::stored;
}

void QuakePiece::clear() {
    quakes.clear();
    extents = SceneExtents{};
    lines = 0;
    skipped = SkippedLines{};
    outOfMemory = false;
}

void readQuakePiece(char* begin, char* end, QuakePiece& piece) {
    char* start = begin;
    while (start < end) {
        char* lineFeed = static_cast<char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
        char* lineEnd = lineFeed != nullptr ? lineFeed : end;
        ++piece.lines;
        if (LineReader::isTooLong(static_cast<size_t>(lineEnd - start))) {
            piece.skipped.note(piece.lines);
        } else {
            *lineEnd = '\0';
            // The carriage return of a CRLF line; a last line without a line feed keeps it.
            if (lineFeed != nullptr && lineEnd > start && lineEnd[-1] == '\r') lineEnd[-1] = '\0';
            QuakeRecord quake;
            switch (readQuakeLine(start, quake)) {
            case QuakeLineOutcome::stored:
                try {
                    piece.quakes.push_back(quake);
                } catch (const std::bad_alloc&) {
                    piece.outOfMemory = true;
                    return;
                }
                piece.extents.y.include(quake.position.y);
                piece.extents.x.include(quake.position.x);
                piece.extents.depth.include(quake.position.depth);
                break;
            case QuakeLineOutcome::skipped:
                piece.skipped.note(piece.lines);
                break;
            case QuakeLineOutcome::ignored:
                break;
            }
        }
        if (lineFeed == nullptr) break;
        start = lineFeed + 1;
    }
}
