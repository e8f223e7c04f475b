// What the fetch's progress bar says: segments, events, bytes and rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FetchState {
    size_t segmentsDone = 0;
    size_t segmentsKnown = 0;  // segments planned so far (grows while the plan is split)
    size_t events = 0;         // events written so far
    size_t eventsExpected = 0;  // from the service's counts, 0 when it gives none
    uint64_t bytes = 0;        // bytes received
    double seconds = 0.0;      // since the start
    double retryInSeconds = -1.0;  // until a part is asked again, -1 when none waits
    std::string retryReason;       // what made it wait
};

// The share done: of the events expected when known, else of the segments known.
double fetchFraction(const FetchState& state);

// "12/40 segments  48,000 events  12.3 MB  2.1 MB/s", and while a part waits to be asked
// again, "  asking again in 0:08 (HTTP 503: busy)".
std::string fetchProgressText(const FetchState& state);
