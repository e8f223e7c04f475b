// The folder of finished answers a fetch keeps, so that a rerun asks only for what is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/AtomicFile.h"
#include "import/fetch/HandOver.h"

// $XDG_CACHE_HOME/tremvis/fetch, else ~/.cache/tremvis/fetch; empty when neither is set.
std::string defaultFetchCacheFolder();

// Makes folder and the folders above it (mode 0700 for those made). False with problem set
// when that cannot be done.
bool makeCacheFolder(const std::string& folder, std::string& problem);

// The file in folder that keeps the answer to url: named by a 128-bit hash of the whole URL
// (service and query), with the ending given.
std::string cachedAnswerPath(const std::string& folder, const std::string& url, const std::string& ending);

// Names the cache's answers on a thread of its own: each commit syncs the file and its
// folder, which would stall every transfer were it done between them. What a stop leaves
// uncommitted is asked for again by the next run.
class CacheCommitter {
public:
    // wake is called (on the committing thread) once a tagged file is named.
    explicit CacheCommitter(std::function<void()> wake);
    ~CacheCommitter();
    CacheCommitter(const CacheCommitter&) = delete;
    CacheCommitter& operator=(const CacheCommitter&) = delete;
    // Commits file; with tag above 0 the tag comes back from committed() once it is named.
    void add(std::unique_ptr<AtomicFile> file, uint64_t tag = 0);
    // A small file of numbers, one a line, committed on the way.
    void add(const std::string& path, std::initializer_list<long long> values);
    // The tags named since the last call; throws ToolError for a file that could not be.
    std::vector<uint64_t> committed();

private:
    struct Job {
        uint64_t tag;
        std::unique_ptr<AtomicFile> file;
    };
    void run();

    std::function<void()> wake;
    HandOver<Job> waiting;
    std::mutex mutex;  // guards done and problem
    std::vector<uint64_t> done;
    std::string problem;
    std::thread thread;
};
