// One fetch: plan the segments, get them (from the cache where it has them), and write the
// quake file from them as `tremvis-import quakes` would from the same answers saved as files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "import/ImportSteps.h"
#include "import/fetch/FdsnQuery.h"
#include "import/fetch/FdsnServices.h"

struct FetchSettings {
    FdsnService service;
    FetchSelection selection;  // what is asked of the service
    QuakeSelection keep;       // what is kept of its answers (the box or the circle's box, times, types)
    std::string output;        // the quake file, - for standard output
    std::string cacheFolder;
    bool refresh = false;      // ask again for what the cache holds
    int jobs = 2;              // requests at once
    std::string caFile;
    std::string version;       // for the User-Agent
};

// What a fetch read and kept.
struct FetchResult {
    QuakeCounts counts;          // as the importer's steps count, over every segment
    size_t withoutOrigin = 0;    // QuakeML events without an origin (read, never kept)
    std::string formats;         // "fdsn-text", "quakeml", or both joined by " and "
    size_t segments = 0;         // queries answered (one a segment and area)
    size_t fromCache = 0;        // of them, those the cache held
    uint64_t bytes = 0;          // received from the service
};

// Fetches and writes the quake file; beforeCommit sees the result before the file gets its
// name and may throw to keep the older file. The progress bar goes to progress (nullptr for
// none). Throws ToolError: exitBadInput for an answer that cannot be read, exitFileError
// for a file, exitServiceFailed when the service cannot be reached or keeps refusing.
FetchResult runFetch(const FetchSettings& settings, std::FILE* progress,
                     const std::function<void(const FetchResult&)>& beforeCommit);

// The waits between tries and the time an answer may stall are multiplied by
// $TREMVIS_FETCH_TIME_SCALE when it is set (a positive number; the tests make them short).
double fetchTimeScale();
