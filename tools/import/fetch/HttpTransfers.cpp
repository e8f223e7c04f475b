// The libcurl multi interface driven from one thread; gzip is undone here with zlib rather
// than by libcurl, so that a compressed body cut short is known as such, and a gzip body is
// kept in the cache as it came (one that came plain is compressed on the way).
#include "import/fetch/HttpTransfers.h"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "common/AsciiText.h"

namespace {

constexpr size_t headBytes = 64 * 1024;
constexpr size_t tailBytes = 256;
// The most an answer's headers may take together; libcurl itself refuses a line of 100 KiB.
constexpr size_t maxHeaderBytes = 256 * 1024;

std::string trimmedText(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return std::string();
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

}  // namespace

struct HttpTransfers::Transfer {
    uint64_t tag = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string savePath;
    size_t maxLines = 0;
    HttpAnswer answer;
    const HttpSettings* settings = nullptr;
    bool gzip = false;
    bool inflating = false;
    bool gzipEnded = false;
    bool bodyStarted = false;
    bool deflating = false;
    size_t headerBytes = 0;
    z_stream inflater{};
    z_stream deflater{};  // a plain body, compressed into its cache entry
    std::string problem;  // set by the callbacks when they stop the transfer
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (inflating) inflateEnd(&inflater);
        if (deflating) deflateEnd(&deflater);
        if (headers != nullptr) curl_slist_free_all(headers);
        if (easy != nullptr) curl_easy_cleanup(easy);
    }

    bool tooLarge(const std::string& what) {
        problem = "the answer holds more than " + what;
        answer.tooLarge = true;
        return false;
    }

    bool store(const char* data, size_t size) {
        if (answer.entry->append(data, size)) return true;
        answer.cacheProblem = answer.entry->error();
        return false;
    }

    // Compresses plain bytes into the cache entry; with finish, ends the gzip stream.
    bool compress(const char* data, size_t size, bool finish) {
        deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        deflater.avail_in = static_cast<uInt>(size);
        char out[64 * 1024];
        int result = Z_OK;
        do {
            deflater.next_out = reinterpret_cast<Bytef*>(out);
            deflater.avail_out = sizeof out;
            result = deflate(&deflater, finish ? Z_FINISH : Z_NO_FLUSH);
            if (!store(out, sizeof out - deflater.avail_out)) return false;
        } while (deflater.avail_out == 0 || (finish && result != Z_STREAM_END));
        return true;
    }

    // Decoded bytes of the body: counted, their head and tail kept, and a plain body
    // compressed into the cache entry.
    bool take(const char* data, size_t size) {
        answer.decodedBytes += size;
        if (settings->maxBytes > 0 && answer.decodedBytes > settings->maxBytes)
            return tooLarge(std::to_string(settings->maxBytes >> 20) + " MiB");
        for (const char* at = data; (at = static_cast<const char*>(std::memchr(at, '\n', data + size - at))) != nullptr; ++at)
            ++answer.lines;
        if (maxLines > 0 && answer.lines > maxLines) return tooLarge(std::to_string(maxLines) + " lines");
        if (answer.head.size() < headBytes) answer.head.append(data, std::min(size, headBytes - answer.head.size()));
        if (size >= tailBytes) {
            answer.tail.assign(data + size - tailBytes, tailBytes);
        } else {
            answer.tail.append(data, size);
            if (answer.tail.size() > tailBytes) answer.tail.erase(0, answer.tail.size() - tailBytes);
        }
        if (answer.entry && !gzip) return compress(data, size, false);
        return true;
    }

    bool receive(const char* data, size_t size) {
        answer.bytes += size;
        if (settings->maxBytes > 0 && answer.bytes > settings->maxBytes)
            return tooLarge(std::to_string(settings->maxBytes >> 20) + " MiB");
        if (!bodyStarted) {
            bodyStarted = true;
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            if (status == 200 && !savePath.empty()) {
                answer.entry = std::make_unique<CacheEntryWriter>();
                if (!answer.entry->open(savePath)) {
                    answer.cacheProblem = answer.entry->error();
                    answer.entry.reset();
                    return false;
                }
                if (!gzip) {
                    deflating = deflateInit2(&deflater, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
                    if (!deflating) {
                        problem = "cannot start gzip compression";
                        return false;
                    }
                }
            }
            if (gzip) {
                inflating = inflateInit2(&inflater, 15 + 32) == Z_OK;
                if (!inflating) {
                    problem = "cannot start undoing gzip";
                    return false;
                }
            }
        }
        if (!gzip) return take(data, size);
        if (answer.entry && !store(data, size)) return false;
        inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        inflater.avail_in = static_cast<uInt>(size);
        char out[64 * 1024];
        while (inflater.avail_in > 0) {
            if (gzipEnded) {
                // Another gzip member follows, as a concatenated stream may hold.
                inflateReset(&inflater);
                gzipEnded = false;
            }
            inflater.next_out = reinterpret_cast<Bytef*>(out);
            inflater.avail_out = sizeof out;
            const int result = inflate(&inflater, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                problem = "the gzip-compressed answer is broken";
                return false;
            }
            if (!take(out, sizeof out - inflater.avail_out)) return false;
            if (result == Z_STREAM_END) gzipEnded = true;
            if (result == Z_BUF_ERROR && inflater.avail_out != 0) break;
        }
        return true;
    }

    // Ends the cache entry of a whole answer: the compression finished, the header written.
    void finishEntry() {
        if (!answer.entry) return;
        if ((deflating && !compress(nullptr, 0, true)) || !answer.entry->finish(answer.lines)) {
            if (answer.cacheProblem.empty()) answer.cacheProblem = answer.entry->error();
            answer.entry.reset();
        }
    }

    bool header(const std::string& line) {
        headerBytes += line.size();
        if (headerBytes > maxHeaderBytes) {
            problem = "the service's answer has more than " + std::to_string(maxHeaderBytes >> 10) + " KiB of headers";
            return false;
        }
        // Each answer of a redirect chain starts with its status line; only the last one counts.
        if (line.rfind("HTTP/", 0) == 0) {
            gzip = false;
            answer.contentType.clear();
            answer.retryAfterS.reset();
            return true;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) return true;
        const std::string name = asciiLowered(line.substr(0, colon));
        const std::string value = trimmedText(line.substr(colon + 1));
        if (name == "content-encoding") gzip = asciiLowered(value).find("gzip") != std::string::npos;
        if (name == "content-type") answer.contentType = asciiLowered(value);
        if (name == "retry-after") {
            char* end = nullptr;
            const long seconds = std::strtol(value.c_str(), &end, 10);
            if (end != value.c_str() && *end == '\0' && seconds >= 0) {
                answer.retryAfterS = seconds;
            } else {
                const time_t when = curl_getdate(value.c_str(), nullptr);
                if (when > 0) answer.retryAfterS = std::max<long>(0, static_cast<long>(when - time(nullptr)));
            }
        }
        return true;
    }
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfers::Transfer*>(user);
    return transfer->receive(data, size * count) ? size * count : 0;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    return static_cast<HttpTransfers::Transfer*>(user)->header(std::string(data, size * count)) ? size * count : 0;
}

// How libcurl says that a header line passed its 100 KiB: out of memory up to 8.5
// (Debian 12's 7.88), CURLE_TOO_LARGE from 8.6 on (Debian 13's 8.14).
bool headerTooLarge(CURLcode code) {
#if LIBCURL_VERSION_NUM >= 0x080600
    if (code == CURLE_TOO_LARGE) return true;
#endif
    return code == CURLE_OUT_OF_MEMORY;
}

bool retryableCode(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_COULDNT_RESOLVE_HOST:
            return true;
        default:
            return false;
    }
}

}  // namespace

HttpTransfers::HttpTransfers(const HttpSettings& given) : settings(given), multi(curl_multi_init()) {}

HttpTransfers::~HttpTransfers() {
    for (const auto& transfer : transfers) curl_multi_remove_handle(static_cast<CURLM*>(multi), transfer->easy);
    transfers.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

void HttpTransfers::start(uint64_t tag, const std::string& url, const std::string& savePath, size_t maxLines) {
    auto transfer = std::make_unique<Transfer>();
    transfer->tag = tag;
    transfer->savePath = savePath;
    transfer->maxLines = maxLines;
    transfer->settings = &settings;
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may lead elsewhere on the service's scheme, or up from http to https: never
    // from https down to http, never to a file or another protocol.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, settings.scheme == "http" ? "http,https" : "https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutS);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, settings.stallBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, settings.stallTimeoutS);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (!settings.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
    transfer->headers = curl_slist_append(nullptr, "Accept-Encoding: gzip");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_multi_add_handle(static_cast<CURLM*>(multi), easy);
    transfers.push_back(std::move(transfer));
}

std::vector<std::pair<uint64_t, HttpAnswer>> HttpTransfers::wait(int timeoutMs) {
    CURLM* handle = static_cast<CURLM*>(multi);
    int stillRunning = 0;
    curl_multi_perform(handle, &stillRunning);
    std::vector<std::pair<uint64_t, HttpAnswer>> ended;
    const auto collect = [&]() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(handle, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
            const CURLcode code = message->data.result;
            HttpAnswer& answer = transfer->answer;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &answer.status);
            if (code == CURLE_OK && transfer->gzip && transfer->bodyStarted && !transfer->gzipEnded) {
                answer.transferError = "the gzip-compressed answer ends before its end";
                answer.retryable = true;
            } else if (code == CURLE_OK) {
                answer.transferred = true;
                transfer->finishEntry();
            } else if (!transfer->problem.empty()) {
                answer.transferError = transfer->problem;
                answer.retryable = transfer->problem.find("gzip") != std::string::npos;
            } else if (!answer.cacheProblem.empty()) {
                answer.transferError = answer.cacheProblem;
            } else {
                answer.transferError = transfer->error[0] != '\0' ? transfer->error : curl_easy_strerror(code);
                if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE)
                    answer.transferError = "the service's certificate cannot be verified (" + answer.transferError +
                                           "); name the authority that signed it with --ca-file";
                if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_TOO_MANY_REDIRECTS)
                    answer.transferError = "a redirect the fetch does not follow (" + answer.transferError + ")";
                if (headerTooLarge(code) && !transfer->bodyStarted)
                    answer.transferError = "the service's answer has a header line longer than libcurl takes (100 KiB)";
                answer.retryable = retryableCode(code);
            }
            if (!answer.transferred) answer.entry.reset();
            endedBytes += answer.bytes;
            curl_multi_remove_handle(handle, transfer->easy);
            ended.emplace_back(transfer->tag, std::move(answer));
            transfers.erase(std::find_if(transfers.begin(), transfers.end(),
                                         [&](const auto& held) { return held.get() == transfer; }));
        }
    };
    collect();
    if (ended.empty()) {
        curl_multi_poll(handle, nullptr, 0, timeoutMs, nullptr);
        curl_multi_perform(handle, &stillRunning);
        collect();
    }
    return ended;
}

size_t HttpTransfers::running() const { return transfers.size(); }

void HttpTransfers::wakeUp() { curl_multi_wakeup(static_cast<CURLM*>(multi)); }

uint64_t HttpTransfers::bytesReceived() const {
    uint64_t bytes = endedBytes;
    for (const auto& transfer : transfers) bytes += transfer->answer.bytes;
    return bytes;
}
