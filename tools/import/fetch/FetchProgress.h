// The progress bar of a fetch on a terminal: segments, events, bytes, rate and time left.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct FetchState {
    size_t segmentsDone = 0;
    size_t segmentsKnown = 0;  // segments planned so far (grows while the plan is split)
    size_t events = 0;         // events written so far
    size_t eventsExpected = 0;  // from the service's counts, 0 when it gives none
    uint64_t bytes = 0;        // bytes received
    double seconds = 0.0;      // since the start
};

// One line of at most width columns: "[#####.....] 12/40 segments  48,000 events  12.3 MB
// 2.1 MB/s  0:42 left". Time left comes from the events expected when known, else from the
// segments.
std::string progressLine(const FetchState& state, int width);

// Draws progressLine on terminal, over the line before, at most every fifth of a second.
class FetchProgress {
public:
    explicit FetchProgress(std::FILE* terminal);  // nullptr draws nothing
    void show(const FetchState& state);
    // Clears the line, so that the summary starts on a clean one.
    void finish();

private:
    std::FILE* terminal;
    double lastShown = -1.0;
    bool shown = false;
};
