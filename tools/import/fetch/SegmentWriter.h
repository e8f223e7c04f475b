// The fetch's second thread: reads the finished segments' answers from the cache in time
// order through the formats' readers and selectSpanQuakes, and writes what they keep, so
// that converting overlaps the downloads and memory holds about one segment at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include <memory>

#include "import/ImportSteps.h"
#include "import/fetch/FetchCache.h"
#include "import/fetch/HandOver.h"

// One area's answer of a finished segment: an entry in the cache, or one just fetched and
// not yet committed, which is committed once it has been read; neither for no events.
struct ReadyAnswer {
    std::string path;
    std::unique_ptr<CacheEntryWriter> fetched;
    size_t lines = 0;  // its line feeds, as counted when it came
};

// A finished segment as the writer reads it.
struct ReadySegment {
    std::string name;  // the service and the span, for messages about its answers
    int64_t start = 0;  // the span asked for, ends included, hundredths since 1970
    int64_t end = 0;
    std::vector<ReadyAnswer> answers;  // one per area
};

class SegmentWriter {
public:
    // Writes to stream (its header first), or with holdUntilEnd keeps what it selects in held;
    // output names the file in messages; the answers just fetched go to cache once read.
    SegmentWriter(const QuakeSelection& keep, std::FILE* stream, bool holdUntilEnd, const std::string& output,
                  CacheCommitter& cache);
    ~SegmentWriter();
    SegmentWriter(const SegmentWriter&) = delete;
    SegmentWriter& operator=(const SegmentWriter&) = delete;

    void add(ReadySegment segment) { queue.push(std::move(segment)); }
    // Waits for the segments handed over to be written; rethrows what stopped the writing.
    void finish();
    bool failed() const { return stopped.load(); }
    size_t written() const { return writtenEvents.load(); }  // quakes written or held so far
    size_t segmentsRead() const { return readSegments.load(); }

    // Read once finish() has returned.
    QuakeCounts counts;
    size_t withoutOrigin = 0;  // QuakeML events without an origin
    bool sawText = false;
    bool sawQuakeMl = false;
    std::vector<ImportedQuake> held;  // everything kept, in time order, with holdUntilEnd

private:
    void run();
    void write(ReadySegment& segment);
    void keep(std::vector<ImportedQuake> quakes, const QuakeCounts& spanCounts);

    const QuakeSelection keepSelection;
    std::FILE* stream;
    bool holdUntilEnd;
    std::string output;
    CacheCommitter& cache;
    // Read, not yet selected: the last minute of the segment before (selectSpanQuakes).
    std::vector<ImportedQuake> waiting;
    std::atomic<size_t> writtenEvents{0};
    std::atomic<size_t> readSegments{0};
    HandOver<ReadySegment> queue;
    std::atomic<bool> stopped{false};
    std::exception_ptr failure;
    std::thread thread;
};
