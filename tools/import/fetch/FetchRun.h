// One fetch: plan the segments, get them (from the cache where it has them), and write the
// quake file from them as `tremvis-import quakes` would from the same answers saved as files.
#pragma once

#include <cstdio>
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

// Fetches and writes the quake file. The summary line goes to summary and the progress bar
// to progress (each nullptr for none). Throws ImportError: exitBadInput for an answer that
// cannot be read or nothing kept, exitFileError for a file, exitServiceError when the
// service cannot be reached or keeps refusing.
void runFetch(const FetchSettings& settings, std::FILE* summary, std::FILE* progress);

// The waits between tries are multiplied by $TREMVIS_FETCH_TIME_SCALE when it is set (a
// positive number; the tests make them short with it).
double fetchTimeScale();
