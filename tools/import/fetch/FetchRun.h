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
    uint64_t cacheBytes = uint64_t{1} << 30;  // the cache is held to this size, the entries used longest ago going first
    bool refresh = false;      // ask again for what the cache holds
    int jobs = 2;              // requests at once
    size_t maxRequests = 10000;  // requests to the service at most, whatever it answers
    long stallTimeoutS = 30;   // an answer slower than 1 KiB/s for so long is given up and asked again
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
// none), a line about a damaged cache entry to warnings. Throws ToolError: exitBadInput for
// an answer that cannot be read, exitFileError for a file or the cache, exitServiceFailed
// when the service cannot be reached or keeps refusing.
FetchResult runFetch(const FetchSettings& settings, std::FILE* progress, std::FILE* warnings,
                     const std::function<void(const FetchResult&)>& beforeCommit);

// The most one answer may hold: bytes (decoded), and lines of FDSN text.
constexpr size_t maxAnswerBytes = size_t{256} << 20;
constexpr size_t maxAnswerLines = 1000000;

// The waits between tries and the time an answer may stall are multiplied by
// $TREMVIS_FETCH_TIME_SCALE when it is set (a positive number; the tests make them short).
double fetchTimeScale();
