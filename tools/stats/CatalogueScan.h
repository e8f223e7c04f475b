// One pass over an earthquake file in the viewer's format: the quakes a selection
// keeps, tallied (scene/QuakeStatistics.h). A large file is read in pieces on every
// processor, each piece tallied on its own and the tallies merged in file order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Region.h"
#include "scene/CalendarDate.h"
#include "scene/QuakeStatistics.h"

// Which quakes count: dated from `from` to `to` (both days included), in the box,
// of minMagnitude or more; what is not given keeps every quake.
struct QuakeSelection {
    std::optional<CalendarDay> from;
    std::optional<CalendarDay> to;
    std::optional<Region> box;
    std::optional<float> minMagnitude;
};

// Whether selection keeps quake, whose position holds the file's longitude (x) and
// latitude (y) as read, not centred.
bool selects(const QuakeSelection& selection, const QuakeRecord& quake);

// What the pass gives: the tally of the kept quakes and the lines no reader could use.
struct CatalogueScan {
    QuakeTally tally;
    int64_t skippedLines = 0;
    int64_t firstSkippedLine = 0;  // 1-based, the header being line 1
};

// Below this many bytes a range of the file is not worth a thread of its own.
constexpr int64_t fewestBytesPerRange = int64_t{4} << 20;

// Reads the file at path ("-": standard input) as the viewer reads its earthquake
// file (the first line a header, the same lines skipped) and tallies what selection
// keeps: a regular file in up to threads byte ranges of fewestBytesPerRange or more,
// on a thread each; a pipe line by line. Throws ToolError(exitFileError) when the
// file cannot be read.
CatalogueScan scanCatalogue(const std::string& path, const QuakeSelection& selection, int threads);

// What scanCatalogue does with a regular file, cut at the offsets cuts (rising, the
// first 0 and the last the file's size) and each range read in blocks of blockBytes:
// for tests, which put the cuts and the blocks' ends anywhere.
CatalogueScan scanCatalogueInRanges(const std::string& path, const QuakeSelection& selection,
                                    const std::vector<int64_t>& cuts, size_t blockBytes);
