// Cache paths: a folder per user, one file per answer, named by the query it answers.
#include "import/fetch/FetchCache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
