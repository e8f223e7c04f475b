// Cache paths: a folder per user, one file per answer, named by the query it answers.
#include "import/fetch/FetchCache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/ToolError.h"

std::string defaultFetchCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/tremvis/fetch";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.cache/tremvis/fetch";
    return std::string();
}

bool makeCacheFolder(const std::string& folder, std::string& problem) {
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        struct stat status {};
        if (stat(part.c_str(), &status) != 0) {
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                problem = part + ": cannot make the cache folder: " + std::strerror(errno);
                return false;
            }
        } else if (!S_ISDIR(status.st_mode)) {
            problem = part + ": not a folder, so the cache cannot be kept there";
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

std::string cachedAnswerPath(const std::string& folder, const std::string& url, const std::string& ending) {
    // Two FNV-1a hashes of different offsets: a name that no two queries share in practice.
    uint64_t first = 14695981039346656037ull;
    uint64_t second = 0x84222325cbf29ce4ull;
    for (const char c : url) {
        first = (first ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        second = (second ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char name[48];
    std::snprintf(name, sizeof name, "%016llx%016llx", static_cast<unsigned long long>(first),
                  static_cast<unsigned long long>(second));
    return folder + "/" + name + ending;
}

CacheCommitter::CacheCommitter(std::function<void()> wakeUp) : wake(std::move(wakeUp)), thread([this] { run(); }) {}

CacheCommitter::~CacheCommitter() {
    waiting.close();
    thread.join();
}

void CacheCommitter::add(std::unique_ptr<AtomicFile> file, uint64_t tag) { waiting.push(Job{tag, std::move(file)}); }

void CacheCommitter::add(const std::string& path, std::initializer_list<long long> values) {
    auto file = std::make_unique<AtomicFile>();
    if (!file->open(path)) return;
    for (const long long value : values) std::fprintf(file->stream(), "%lld\n", value);
    add(std::move(file));
}

std::vector<uint64_t> CacheCommitter::committed() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!problem.empty()) throw ToolError(exitFileError, problem);
    return std::exchange(done, {});
}

void CacheCommitter::run() {
    // What is waiting when the run ends is whole: it is named before the thread ends.
    for (Job job; waiting.pop(job);) {
        const bool named = job.file->commit(AtomicFile::AfterCommit::runGoesOn);
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!named && job.tag > 0 && problem.empty()) problem = job.file->error();
            if (named && job.tag > 0) done.push_back(job.tag);
        }
        if (job.tag > 0) wake();
    }
}
