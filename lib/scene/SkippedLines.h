// The lines of a file that no reader could use: how many, and the first one's number.
#pragma once

#include <cstdint>

struct SkippedLines {
    int64_t count = 0;
    int64_t firstLine = 0;  // 1-based; 0 while none is skipped

    // Counts line lineNumber as skipped; the first one counted is remembered.
    void note(int64_t lineNumber) {
        if (count++ == 0) firstLine = lineNumber;
    }
    // Counts the skipped lines of a later part of the file, whose line 1 follows linesBefore lines.
    void add(const SkippedLines& later, int64_t linesBefore) {
        if (later.count == 0) return;
        if (count == 0) firstLine = linesBefore + later.firstLine;
        count += later.count;
    }
};
