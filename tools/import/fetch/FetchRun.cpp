// The fetch's runner: the plan's requests made on this thread with libcurl, or answered
// from the cache; the answers read by the classifier and handed to the plan; the finished
// segments handed to the SegmentWriter's thread, which reads them and has what it read
// named in the cache on a third.
#include "import/fetch/FetchRun.h"

#include <curl/curl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <utility>

#include "common/ProgressBar.h"
#include "common/ToolError.h"
#include "format/StrictNumbers.h"
#include "import/fetch/FdsnAnswers.h"
#include "import/fetch/FetchCache.h"
#include "import/fetch/FetchPlan.h"
#include "import/fetch/FetchProgress.h"
#include "import/fetch/HttpTransfers.h"
#include "import/fetch/SegmentWriter.h"
#include "import/output/OutputTarget.h"
#include "import/output/ViewerFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

// The most finished segments waiting to be read: each holds its answers' files open.
constexpr size_t maxSegmentsAhead = 64;

class Fetcher {
public:
    Fetcher(const FetchSettings& given, SegmentWriter& writer, CacheCommitter& cache, std::FILE* warnings)
        : settings(given),
          writer(writer),
          cache(cache),
          warnings(warnings),
          areas(areaParameters(given.selection)),
          plan(planSettings(given, areas.size())),
          transfers(httpSettings(given)) {}

    void run(ProgressBar& progress) {
        bar = &progress;
        while (true) {
            if (writer.failed()) return;
            cache.check();
            const bool fromCacheNow = startRequests();
            for (const FinishedSegment& segment : plan.finished()) {
                writer.add(ready(segment));
                ++handedOut;
            }
            if (plan.done()) break;
            for (auto& [tag, answer] : transfers.wait(fromCacheNow ? 0 : 100)) onAnswer(tag, answer);
            const FetchState shown = state();
            progress.show(fetchFraction(shown), fetchProgressText(shown), shown.seconds);
        }
    }

    FetchState state() const {
        const PlanProgress planned = plan.progress();
        FetchState shown;
        shown.segmentsKnown = planned.segmentsKnown;
        shown.segmentsDone = planned.segmentsDone;
        shown.eventsExpected = planned.eventsExpected > 0 ? std::max(planned.eventsExpected, writer.written()) : 0;
        shown.events = writer.written();
        shown.bytes = transfers.bytesReceived();
        shown.seconds = seconds();
        if (planned.retryAt >= 0.0) {
            shown.retryInSeconds = std::max(0.0, planned.retryAt - shown.seconds);
            shown.retryReason = planned.retryReason;
        }
        return shown;
    }

    size_t answered() const { return plan.answeredParts(); }
    size_t fromCache = 0;
    uint64_t bytes() const { return transfers.bytesReceived(); }

private:
    static PlanSettings planSettings(const FetchSettings& settings, size_t areas) {
        PlanSettings plan;
        plan.serviceName = settings.service.name;
        plan.from = settings.selection.from;
        plan.until = settings.selection.until;
        plan.areas = areas;
        plan.limit = settings.service.limit;
        plan.offersCount = settings.service.offersCount;
        plan.servesText = settings.service.servesText;
        plan.waitScale = fetchTimeScale();
        return plan;
    }

    static HttpSettings httpSettings(const FetchSettings& settings) {
        HttpSettings http;
        http.userAgent = "tremvis-import/" + settings.version + " (tremvis earthquake viewer)";
        http.caFile = settings.caFile;
        http.scheme = settings.service.baseUrl.rfind("https:", 0) == 0 ? "https" : "http";
        const long stall = std::max(1L, std::lround(static_cast<double>(settings.stallTimeoutS) * fetchTimeScale()));
        http.stallTimeoutS = stall;
        http.connectTimeoutS = stall;
        http.maxBytes = maxAnswerBytes;
        return http;
    }

    double seconds() const { return std::chrono::duration<double>(Clock::now() - started).count(); }

    std::string url(const FetchRequest& request) const {
        const bool count = request.kind == RequestKind::count;
        return settings.service.baseUrl + (count ? "count?" : "query?") +
               queryParameters(settings.selection, areas[request.area], request.start, request.end, request.format);
    }

    std::string cachePath(const FetchRequest& request) const {
        return cachedAnswerPath(settings.cacheFolder, url(request),
                                request.kind == RequestKind::count ? ".count" : "." + request.format + ".gz");
    }

    std::string refusalPath(const FetchRequest& request) const {
        return cachedAnswerPath(settings.cacheFolder, url(request), ".refused");
    }

    ReadySegment ready(const FinishedSegment& segment) {
        ReadySegment ready{settings.service.name + " " + spanLabel(segment.start, segment.end), segment.start,
                           segment.end, {}};
        for (size_t area = 0; area < segment.parts.size(); ++area) {
            const FinishedPart& part = segment.parts[area];
            ReadyAnswer answer;
            const auto fetched = held.find(part.request);
            if (fetched != held.end()) {
                answer.fetched = std::move(fetched->second.entry);
                answer.lines = fetched->second.lines;
                held.erase(fetched);
            } else if (part.hasEvents) {
                const FetchRequest request{part.request, RequestKind::query, segment.start, segment.end, area, part.format};
                answer.path = cachePath(request);
                answer.lines = cachedLines[part.request];
            }
            cachedLines.erase(part.request);
            // QuakeML's lines are no measure of its events.
            if (part.format != "text") answer.lines = 0;
            ready.answers.push_back(std::move(answer));
        }
        return ready;
    }

    // Makes what requests the plan has and transfers are free for, answering those the cache
    // holds at once. True when the cache answered something, so the plan may have grown.
    bool startRequests() {
        bool answeredHere = false;
        // Finished segments not yet read hold their answers' files: the reading catches up first.
        while (transfers.running() < static_cast<size_t>(settings.jobs) &&
               handedOut - writer.segmentsRead() < maxSegmentsAhead) {
            const std::vector<FetchRequest> requests =
                plan.next(seconds(), static_cast<size_t>(settings.jobs) - transfers.running());
            if (requests.empty()) break;
            bool cached = false;
            for (const FetchRequest& request : requests) {
                if (!settings.refresh && answerFromCache(request)) {
                    cached = true;
                    continue;
                }
                if (requestsMade >= settings.maxRequests)
                    throw ToolError(exitServiceFailed,
                                    settings.service.name + ": gave up after " + std::to_string(requestsMade) +
                                        " requests with segments still to fetch; --max-requests raises the bound");
                ++requestsMade;
                inFlight[request.id] = request;
                const bool query = request.kind == RequestKind::query;
                transfers.start(request.id, url(request), query ? cachePath(request) : "",
                                query && request.format == "text" ? maxAnswerLines : 0);
            }
            answeredHere = answeredHere || cached;
            if (!cached) break;
        }
        return answeredHere;
    }

    // The entry at path when it is whole; a damaged one is removed, and said so.
    CacheEntry cached(const std::string& path, const FetchRequest& request) {
        CacheEntry entry = readCacheEntry(path);
        if (entry.state == CacheState::damaged) {
            std::remove(path.c_str());
            bar->clear();
            std::fprintf(warnings, "tremvis-import: %s: the cache entry for %s %s is damaged; asking the service again\n",
                         path.c_str(), request.kind == RequestKind::count ? "the count of" : "the query for",
                         spanLabel(request.start, request.end).c_str());
            std::fflush(warnings);
        }
        if (entry.state == CacheState::good) touchCacheEntry(path);
        return entry;
    }

    bool answerFromCache(const FetchRequest& request) {
        AnswerMeaning meaning;
        if (request.kind == RequestKind::query) {
            // A query refused before is split again without asking.
            const CacheEntry refusal = cached(refusalPath(request), request);
            long long stated = 0;
            long long matching = 0;
            if (refusal.state == CacheState::good &&
                std::sscanf(refusal.payload.c_str(), "%lld %lld", &stated, &matching) == 2) {
                meaning.kind = AnswerKind::refused;
                meaning.statedLimit = static_cast<size_t>(std::max(0LL, stated));
                meaning.matching = static_cast<size_t>(std::max(0LL, matching));
                plan.onAnswer(request.id, meaning, seconds());
                return true;
            }
        }
        const CacheEntry entry = cached(cachePath(request), request);
        if (entry.state != CacheState::good) return false;
        if (request.kind == RequestKind::count) {
            int64_t value = -1;
            if (!parseStrictInteger(entry.payload.substr(0, entry.payload.find('\n')), value) || value < 0) return false;
            meaning.kind = AnswerKind::counted;
            meaning.count = static_cast<size_t>(value);
            plan.onAnswer(request.id, meaning, seconds());
            return true;
        }
        ++fromCache;
        meaning.kind = AnswerKind::answered;
        if (plan.onAnswer(request.id, meaning, seconds()) == AnswerUse::toStore) {
            cachedLines[request.id] = std::min(entry.lines, maxAnswerLines);
            plan.stored(request.id, entry.payloadBytes > 0);
        }
        return true;
    }

    void onAnswer(uint64_t tag, HttpAnswer& answer) {
        const auto found = inFlight.find(tag);
        if (found == inFlight.end()) return;
        const FetchRequest request = found->second;
        inFlight.erase(found);
        if (!answer.cacheProblem.empty())
            throw ToolError(exitFileError, settings.cacheFolder + ": the fetched answers cannot be kept in the cache (" +
                                               answer.cacheProblem + "); name another cache folder with --cache");
        const AnswerMeaning meaning = request.kind == RequestKind::count
                                          ? countMeaning(answer)
                                          : queryMeaning(answer, request.format, plan.limit());
        switch (plan.onAnswer(request.id, meaning, seconds())) {
            case AnswerUse::dropped:
                return;
            case AnswerUse::kept:
                if (meaning.kind == AnswerKind::counted) cache.addSmall(cachePath(request), std::to_string(meaning.count) + "\n");
                if (meaning.kind == AnswerKind::refused)
                    cache.addSmall(refusalPath(request),
                                   std::to_string(meaning.statedLimit) + " " + std::to_string(meaning.matching) + "\n");
                if (meaning.kind == AnswerKind::noData) cache.addSmall(cachePath(request), "");
                return;
            case AnswerUse::toStore:
                if (answer.entry && answer.decodedBytes > 0) {
                    // Kept in the cache once the writer has read it and found it good.
                    held[request.id] = Held{std::move(answer.entry), std::min(answer.lines, maxAnswerLines)};
                    plan.stored(request.id, true);
                    return;
                }
                cache.addSmall(cachePath(request), "");
                plan.stored(request.id, false);
                return;
        }
    }

    struct Held {
        std::unique_ptr<CacheEntryWriter> entry;
        size_t lines = 0;
    };

    const FetchSettings& settings;
    SegmentWriter& writer;
    CacheCommitter& cache;
    std::FILE* warnings;
    ProgressBar* bar = nullptr;
    std::vector<std::string> areas;
    FetchPlan plan;
    HttpTransfers transfers;
    std::map<uint64_t, FetchRequest> inFlight;  // by id, the transfer's tag
    std::map<uint64_t, Held> held;              // answers fetched, by request, until their segment is finished
    std::map<uint64_t, size_t> cachedLines;     // the lines of answers the cache gave, by request
    size_t handedOut = 0;
    size_t requestsMade = 0;
    Clock::time_point started = Clock::now();
};

// Holds the cache to its size once the run ends, however it ends.
struct CachePruning {
    const FetchSettings& settings;
    time_t start;
    ~CachePruning() { pruneCache(settings.cacheFolder, settings.cacheBytes, start); }
};

}  // namespace

double fetchTimeScale() {
    const char* text = std::getenv("TREMVIS_FETCH_TIME_SCALE");
    double scale = 1.0;
    if (text != nullptr && parseStrictDouble(text, scale) && scale > 0.0) return scale;
    return 1.0;
}

FetchResult runFetch(const FetchSettings& settings, std::FILE* progressTerminal, std::FILE* warnings,
                     const std::function<void(const FetchResult&)>& beforeCommit) {
    std::string problem;
    if (settings.cacheFolder.empty())
        throw ToolError(exitFileError, "no cache folder: neither XDG_CACHE_HOME nor HOME is set; name one with --cache");
    if (!makeCacheFolder(settings.cacheFolder, problem)) throw ToolError(exitFileError, problem + "; name another with --cache");
    const CachePruning pruning{settings, std::time(nullptr)};
    // Each segment's events and their id table are arrays of a few megabytes, freed before
    // the next segment's. Left to itself glibc raises its mmap threshold past the first one
    // freed and takes the later ones from the writer thread's arena, whose freed pages stay
    // resident; a fixed threshold (its default value) maps each one afresh and returns it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw ToolError(exitServiceFailed, "cannot start libcurl");
    OutputTarget output(settings.output);
    // The quake file's header goes first, then each segment's lines; a direct target gets
    // them only at the end.
    std::string held;
    FetchResult result;
    {
        const bool immediate = output.immediate();
        std::FILE* stream = output.stream();
        std::FILE* memory = nullptr;
        char* buffer = nullptr;
        size_t size = 0;
        if (immediate) memory = open_memstream(&buffer, &size);
        CacheCommitter cache(settings.cacheFolder);
        SegmentWriter writer(settings.keep, immediate ? memory : stream, immediate, settings.output, cache);
        ProgressBar progress(progressTerminal);
        Fetcher fetcher(settings, writer, cache, warnings);
        try {
            fetcher.run(progress);
            progress.clear();
            writer.finish();
            cache.finish();
        } catch (...) {
            try {
                writer.finish();
            } catch (...) {
            }
            progress.clear();
            if (memory != nullptr) std::fclose(memory);
            std::free(buffer);
            throw;
        }
        result.counts = writer.counts;
        result.withoutOrigin = writer.withoutOrigin;
        result.counts.read += writer.withoutOrigin;
        result.formats = writer.sawText && writer.sawQuakeMl ? "fdsn-text and quakeml"
                         : writer.sawQuakeMl                ? "quakeml"
                                                            : "fdsn-text";
        result.segments = fetcher.answered();
        result.fromCache = fetcher.fromCache;
        result.bytes = fetcher.bytes();
        if (immediate) {
            std::fclose(memory);
            held.assign(buffer, size);
            std::free(buffer);
            std::vector<ImportedQuake> quakes = std::move(writer.held);
            sortByTime(quakes);
            beforeCommit(result);
            std::fwrite(held.data(), 1, held.size(), stream);
            writeQuakeLines(stream, quakes);
            output.commit();
            return result;
        }
    }
    beforeCommit(result);
    output.commit();
    return result;
}
