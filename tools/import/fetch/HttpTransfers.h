// HTTP and HTTPS transfers with libcurl, several at once on one thread: each body decoded
// (gzip) as it arrives, capped in size and lines, and written gzip-compressed to a cache
// entry that is not yet committed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import/fetch/FetchCache.h"

struct HttpSettings {
    std::string userAgent;
    std::string caFile;         // the certificates to trust instead of the system's; empty for those
    std::string scheme;         // http or https: the only scheme a redirect may lead to
    long connectTimeoutS = 30;  // seconds to connect
    long stallTimeoutS = 30;    // an answer that brings fewer than stallBytes in so many seconds is given up
    long stallBytes = 1024;
    size_t maxBytes = 0;        // the most bytes a body may hold, compressed or decoded
};

struct HttpAnswer {
    bool transferred = false;       // an HTTP answer arrived whole (whatever its status)
    std::string transferError;      // what broke the transfer when not transferred
    bool retryable = false;         // the break may pass: a lost or refused connection, a timeout
    bool tooLarge = false;          // broken off at the bytes or lines a body may hold
    std::string cacheProblem;       // the cache entry could not be written: why
    long status = 0;                // the HTTP status of the last answer
    std::string contentType;        // as sent, in lower case
    std::optional<long> retryAfterS;  // Retry-After, in seconds
    std::string head;               // the first 64 KiB of the decoded body (all of it in memory)
    std::string tail;               // the last 256 bytes of the decoded body
    size_t bytes = 0;               // bytes received (compressed, as sent)
    size_t decodedBytes = 0;
    size_t lines = 0;               // line feeds in the decoded body
    std::unique_ptr<CacheEntryWriter> entry;  // a 200 answer's body, finished, not committed
};

// The transfers under way; not copyable, one per run.
class HttpTransfers {
public:
    explicit HttpTransfers(const HttpSettings& settings);
    ~HttpTransfers();
    HttpTransfers(const HttpTransfers&) = delete;
    HttpTransfers& operator=(const HttpTransfers&) = delete;

    // Starts getting url; a 200 answer's body goes to a cache entry for savePath when that is
    // not empty. A body of more than maxLines lines (0: any) is broken off as too large. tag
    // names the transfer in what wait() hands back.
    void start(uint64_t tag, const std::string& url, const std::string& savePath, size_t maxLines);
    // Lets the transfers run for up to timeoutMs (less once one ends); hands back those ended.
    std::vector<std::pair<uint64_t, HttpAnswer>> wait(int timeoutMs);
    size_t running() const;
    // Ends a wait() at once; may be called from any thread.
    void wakeUp();
    // Bytes received so far by every transfer, ended or not.
    uint64_t bytesReceived() const;

    struct Transfer;

private:
    HttpSettings settings;
    void* multi;
    std::vector<std::unique_ptr<Transfer>> transfers;
    uint64_t endedBytes = 0;
};
