// Cache entries: a fixed-size header written last, over a placeholder, so that an entry is
// written in one pass and named whole; FNV-1a checks the payload.
#include "import/fetch/FetchCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "common/ToolError.h"

namespace {

// The entries' form, hashed into their names: entries of another form are never read.
const char* const entryForm = "tremvis-cache 2";

uint64_t fnv1a(uint64_t hash, const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return hash;
}

constexpr uint64_t fnvStart = 14695981039346656037ull;

// True for the names cachedAnswerPath gives: 32 hex digits and an ending.
bool isEntryName(const char* name) {
    size_t i = 0;
    while (i < 32 && std::isxdigit(static_cast<unsigned char>(name[i]))) ++i;
    return i == 32 && name[32] == '.';
}

}  // namespace

std::string defaultFetchCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/tremvis/fetch";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.cache/tremvis/fetch";
    return std::string();
}

bool makeCacheFolder(const std::string& folder, std::string& problem) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        struct stat status {};
        if (stat(part.c_str(), &status) != 0) {
            if (mkdir(part.c_str(), 0700) != 0) {
                const int error = errno;
                struct stat link {};
                const bool dangling = error == EEXIST && lstat(part.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
                if (error != EEXIST || dangling) {
                    problem = part + ": cannot make the cache folder: " +
                              (dangling ? std::string("a symbolic link to nothing") : std::strerror(error));
                    return false;
                }
            }
        } else if (!S_ISDIR(status.st_mode)) {
            problem = part + ": not a folder, so the cache cannot be kept there";
            return false;
        }
        if (slash == std::string::npos) break;
    }
    CacheEntryWriter probe;
    if (!probe.open(folder + "/probe")) {
        problem = folder + ": the cache cannot be written there: " + probe.error();
        return false;
    }
    return true;
}

std::string cachedAnswerPath(const std::string& folder, const std::string& url, const std::string& ending) {
    // Two FNV-1a hashes of different offsets: a name that no two queries share in practice.
    const std::string key = std::string(entryForm) + " " + url;
    const uint64_t first = fnv1a(fnvStart, key.data(), key.size());
    const uint64_t second = fnv1a(0x84222325cbf29ce4ull, key.data(), key.size());
    char name[48];
    std::snprintf(name, sizeof name, "%016" PRIx64 "%016" PRIx64, first, second);
    return folder + "/" + name + ending;
}

CacheEntry readCacheEntry(const std::string& path) {
    CacheEntry entry;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return entry;
    entry.state = CacheState::damaged;
    char header[cacheHeaderBytes + 1] = {};
    uint64_t size = 0;
    uint64_t checksum = 0;
    unsigned long long lines = 0;
    char form[32] = {};
    if (std::fread(header, 1, cacheHeaderBytes, file) == cacheHeaderBytes && header[cacheHeaderBytes - 1] == '\n' &&
        std::sscanf(header, "%31s %*s %" SCNx64 " %" SCNx64 " %llu", form, &size, &checksum, &lines) == 4 &&
        std::strncmp(header, entryForm, std::strlen(entryForm)) == 0) {
        uint64_t hash = fnvStart;
        uint64_t read = 0;
        char block[65536];
        for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
            hash = fnv1a(hash, block, got);
            if (read + got <= 4096) entry.payload.append(block, got);
            read += got;
        }
        if (!std::ferror(file) && read == size && hash == checksum) {
            entry.state = CacheState::good;
            entry.payloadBytes = size;
            entry.lines = static_cast<size_t>(lines);
            if (read > 4096) entry.payload.clear();
        }
    }
    std::fclose(file);
    if (entry.state != CacheState::good) entry.payload.clear();
    return entry;
}

std::FILE* openCachePayload(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr && std::fseek(file, static_cast<long>(cacheHeaderBytes), SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

void touchCacheEntry(const std::string& path) { utimensat(AT_FDCWD, path.c_str(), nullptr, 0); }

bool CacheEntryWriter::open(const std::string& path) {
    target = path;
    size = 0;
    checksum = fnvStart;
    if (!file.open(path)) return false;
    const std::string placeholder(cacheHeaderBytes, ' ');
    return std::fwrite(placeholder.data(), 1, placeholder.size(), file.stream()) == placeholder.size();
}

bool CacheEntryWriter::append(const char* data, size_t length) {
    checksum = fnv1a(checksum, data, length);
    size += length;
    if (std::fwrite(data, 1, length, file.stream()) == length) return true;
    problem = target + ": cannot write: " + std::strerror(errno);
    return false;
}

bool CacheEntryWriter::finish(size_t lines) {
    char header[cacheHeaderBytes + 1];
    std::snprintf(header, sizeof header, "%s %016" PRIx64 " %016" PRIx64 " %zu", entryForm, size, checksum, lines);
    std::string line(header);
    line.resize(cacheHeaderBytes - 1, ' ');
    line += '\n';
    std::FILE* stream = file.stream();
    if (std::fflush(stream) == 0 && std::fseek(stream, 0, SEEK_SET) == 0 &&
        std::fwrite(line.data(), 1, line.size(), stream) == line.size() && std::fflush(stream) == 0 &&
        std::fseek(stream, 0, SEEK_END) == 0)
        return true;
    problem = target + ": cannot write: " + std::strerror(errno);
    return false;
}

std::FILE* CacheEntryWriter::readBack() {
    const int copy = dup(fileno(file.stream()));
    if (copy < 0) return nullptr;
    std::FILE* stream = fdopen(copy, "rb");
    if (stream == nullptr) {
        ::close(copy);
        return nullptr;
    }
    if (std::fseek(stream, static_cast<long>(cacheHeaderBytes), SEEK_SET) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

bool CacheEntryWriter::commit() { return file.commit(AtomicFile::AfterCommit::runGoesOn); }

void pruneCache(const std::string& folder, uint64_t maxBytes, time_t keepSince) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return;
    struct Held {
        time_t used;
        uint64_t bytes;
        std::string name;
    };
    std::vector<Held> entries;
    uint64_t total = 0;
    while (const dirent* item = readdir(listing)) {
        struct stat status {};
        if (!isEntryName(item->d_name) || fstatat(dirfd(listing), item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        entries.push_back(Held{status.st_mtime, static_cast<uint64_t>(status.st_size), item->d_name});
        total += static_cast<uint64_t>(status.st_size);
    }
    std::sort(entries.begin(), entries.end(), [](const Held& a, const Held& b) { return a.used < b.used; });
    for (const Held& entry : entries) {
        if (total <= maxBytes || entry.used >= keepSince) break;
        if (unlinkat(dirfd(listing), entry.name.c_str(), 0) == 0) total -= entry.bytes;
    }
    closedir(listing);
}

CacheCommitter::CacheCommitter(const std::string& cacheFolder) : folder(cacheFolder), thread([this] { run(); }) {}

CacheCommitter::~CacheCommitter() {
    waiting.close();
    if (thread.joinable()) thread.join();
}

void CacheCommitter::add(std::unique_ptr<CacheEntryWriter> entry) { waiting.push(std::move(entry)); }

void CacheCommitter::addSmall(const std::string& path, const std::string& payload) {
    auto entry = std::make_unique<CacheEntryWriter>();
    if (!entry->open(path) || !entry->append(payload.data(), payload.size()) || !entry->finish(0)) {
        failed(entry->error());
        return;
    }
    add(std::move(entry));
}

void CacheCommitter::check() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!problem.empty()) throw ToolError(exitFileError, problem);
}

void CacheCommitter::finish() {
    waiting.close();
    if (thread.joinable()) thread.join();
    check();
}

void CacheCommitter::failed(const std::string& why) {
    std::lock_guard<std::mutex> lock(mutex);
    if (problem.empty())
        problem = folder + ": the fetched answers cannot be kept in the cache (" + why +
                  "); name another cache folder with --cache";
}

void CacheCommitter::run() {
    // What is waiting when the run ends is whole: it is named before the thread ends.
    for (std::unique_ptr<CacheEntryWriter> entry; waiting.pop(entry);) {
        if (!entry->commit()) failed(entry->error());
    }
}
