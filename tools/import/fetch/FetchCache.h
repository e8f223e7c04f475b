// The folder of finished answers a fetch keeps, so that a rerun asks only for what is
// missing: each entry checked by its size and checksum before it is used, answers kept
// gzip-compressed, the folder held to a size by deleting the entries used longest ago.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/AtomicFile.h"
#include "import/fetch/HandOver.h"

// $XDG_CACHE_HOME/tremvis/fetch, else ~/.cache/tremvis/fetch; empty when neither is set.
std::string defaultFetchCacheFolder();

// Makes folder and the folders above it (mode 0700 for those made) and checks that entries
// can be written there. False with problem set when that cannot be done.
bool makeCacheFolder(const std::string& folder, std::string& problem);

// The file in folder that keeps the answer to url: named by a 128-bit hash of the entries'
// form and the whole URL (service and query), with the ending given.
std::string cachedAnswerPath(const std::string& folder, const std::string& url, const std::string& ending);

// An entry is a header line of cacheHeaderBytes ("tremvis-cache 2 SIZE CHECKSUM LINES",
// padded with spaces), then SIZE bytes of payload: an answer as gzip, a count or a refusal
// as text, nothing for an answer without events.
constexpr size_t cacheHeaderBytes = 80;

enum class CacheState { missing, damaged, good };

struct CacheEntry {
    CacheState state = CacheState::missing;
    uint64_t payloadBytes = 0;
    size_t lines = 0;     // line feeds of the answer kept, as counted when it came
    std::string payload;  // the payload of a small entry (up to 4 KiB), read whole
};

// Reads the entry at path and checks its payload against its header's size and checksum.
CacheEntry readCacheEntry(const std::string& path);

// A stream on the payload of the entry at path, nullptr when it cannot be opened.
std::FILE* openCachePayload(const std::string& path);

// Marks the entry at path as used now, so that pruning spares it longest.
void touchCacheEntry(const std::string& path);

// An entry being written, in the cache under its name only once committed.
class CacheEntryWriter {
public:
    // Opens the entry's temporary; false (error() set) when it cannot be.
    bool open(const std::string& path);
    bool append(const char* data, size_t size);
    // Writes the header; from then on the payload can be read back.
    bool finish(size_t lines);
    // A stream on the payload written, from its start; nullptr when it cannot be made.
    std::FILE* readBack();
    bool commit();
    const std::string& error() const { return problem.empty() ? file.error() : problem; }
    const std::string& path() const { return target; }

private:
    AtomicFile file;
    std::string target;
    std::string problem;
    uint64_t size = 0;
    uint64_t checksum = 0;
};

// Deletes the entries used longest ago until folder holds at most maxBytes, sparing those
// used at or after keepSince (the run under way).
void pruneCache(const std::string& folder, uint64_t maxBytes, time_t keepSince);

// Names the cache's entries on a thread of its own: each commit syncs the file and its
// folder, which would stall every transfer were it done between them. What a stop leaves
// uncommitted is asked for again by the next run.
class CacheCommitter {
public:
    explicit CacheCommitter(const std::string& folder);
    ~CacheCommitter();
    CacheCommitter(const CacheCommitter&) = delete;
    CacheCommitter& operator=(const CacheCommitter&) = delete;
    // Commits entry, which has been finished; may be called from any thread.
    void add(std::unique_ptr<CacheEntryWriter> entry);
    // Writes and commits a small entry: a count, a refusal, an answer without events.
    void addSmall(const std::string& path, const std::string& payload);
    // Throws ToolError (exitFileError, naming the cache) once an entry could not be kept.
    void check();
    // Waits until every entry handed over is named; then check().
    void finish();

private:
    void run();
    void failed(const std::string& why);

    std::string folder;
    HandOver<std::unique_ptr<CacheEntryWriter>> waiting;
    std::mutex mutex;  // guards problem
    std::string problem;
    std::thread thread;
};
