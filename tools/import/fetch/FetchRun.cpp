// The fetch's runner: the plan's requests made on this thread with libcurl, or answered
// from the cache; the answers read by the classifier and handed to the plan; the finished
// segments handed to the SegmentWriter's thread; the answers named in the cache on a third.
#include "import/fetch/FetchRun.h"

#include <curl/curl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <utility>

#include "common/ProgressBar.h"
#include "format/StrictNumbers.h"
#include "common/ToolError.h"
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

// The most a segment's answer may hold: QuakeML of a 20,000-event limit takes some 60 MB.
constexpr size_t maxAnswerBytes = size_t{1} << 30;

class Fetcher {
public:
    Fetcher(const FetchSettings& given, SegmentWriter& writer)
        : settings(given),
          writer(writer),
          areas(areaParameters(given.selection)),
          plan(planSettings(given, areas.size())),
          transfers(httpSettings(given)) {}

    void run(ProgressBar& progress) {
        while (true) {
            if (writer.failed()) return;
            const bool fromCacheNow = startRequests();
            for (const FinishedSegment& segment : plan.finished()) writer.add(ready(segment));
            if (plan.done()) break;
            for (auto& [tag, answer] : transfers.wait(fromCacheNow ? 0 : 100)) onAnswer(tag, answer);
            for (const uint64_t tag : committer.committed()) plan.stored(tag, true);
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
        http.stallTimeoutS = std::max(1L, std::lround(60 * fetchTimeScale()));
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
                                request.kind == RequestKind::count ? ".count" : "." + request.format);
    }

    std::string refusalPath(const FetchRequest& request) const {
        return cachedAnswerPath(settings.cacheFolder, url(request), ".refused");
    }

    ReadySegment ready(const FinishedSegment& segment) const {
        ReadySegment ready{settings.service.name + " " + spanLabel(segment.start, segment.end), segment.start,
                           segment.end, {}};
        for (size_t area = 0; area < segment.parts.size(); ++area) {
            const FinishedPart& part = segment.parts[area];
            const FetchRequest answered{0, RequestKind::query, segment.start, segment.end, area, part.format};
            ready.paths.push_back(part.hasEvents ? cachePath(answered) : std::string());
        }
        return ready;
    }

    // Makes what requests the plan has and transfers are free for, answering those the cache
    // holds at once. True when the cache answered something, so the plan may have grown.
    bool startRequests() {
        bool answeredHere = false;
        while (transfers.running() < static_cast<size_t>(settings.jobs)) {
            const std::vector<FetchRequest> requests =
                plan.next(seconds(), static_cast<size_t>(settings.jobs) - transfers.running());
            if (requests.empty()) break;
            bool cached = false;
            for (const FetchRequest& request : requests) {
                if (!settings.refresh && answerFromCache(request)) {
                    cached = true;
                    continue;
                }
                inFlight[request.id] = request;
                transfers.start(request.id, url(request), request.kind == RequestKind::query ? cachePath(request) : "");
            }
            answeredHere = answeredHere || cached;
            if (!cached) break;
        }
        return answeredHere;
    }

    bool answerFromCache(const FetchRequest& request) {
        AnswerMeaning meaning;
        if (request.kind == RequestKind::query) {
            // A query refused before is split again without asking.
            std::ifstream refused(refusalPath(request));
            long long stated = 0;
            long long matching = 0;
            if (refused >> stated >> matching) {
                meaning.kind = AnswerKind::refused;
                meaning.statedLimit = static_cast<size_t>(std::max(0LL, stated));
                meaning.matching = static_cast<size_t>(std::max(0LL, matching));
                plan.onAnswer(request.id, meaning, seconds());
                return true;
            }
        }
        std::ifstream in(cachePath(request), std::ios::binary);
        if (!in) return false;
        if (request.kind == RequestKind::count) {
            int64_t value = -1;
            if (!(in >> value) || value < 0) return false;
            meaning.kind = AnswerKind::counted;
            meaning.count = static_cast<size_t>(value);
            plan.onAnswer(request.id, meaning, seconds());
            return true;
        }
        in.seekg(0, std::ios::end);
        const bool hasEvents = in.tellg() > 0;
        ++fromCache;
        meaning.kind = AnswerKind::answered;
        if (plan.onAnswer(request.id, meaning, seconds()) == AnswerUse::toStore) plan.stored(request.id, hasEvents);
        return true;
    }

    void onAnswer(uint64_t tag, HttpAnswer& answer) {
        const auto found = inFlight.find(tag);
        if (found == inFlight.end()) return;
        const FetchRequest request = found->second;
        inFlight.erase(found);
        const AnswerMeaning meaning = request.kind == RequestKind::count
                                          ? countMeaning(answer)
                                          : queryMeaning(answer, request.format, plan.limit());
        switch (plan.onAnswer(request.id, meaning, seconds())) {
            case AnswerUse::dropped:
                return;
            case AnswerUse::kept:
                if (meaning.kind == AnswerKind::counted)
                    committer.add(cachePath(request), {static_cast<long long>(meaning.count)});
                if (meaning.kind == AnswerKind::refused)
                    committer.add(refusalPath(request), {static_cast<long long>(meaning.statedLimit),
                                                         static_cast<long long>(meaning.matching)});
                if (meaning.kind == AnswerKind::noData) {
                    auto empty = std::make_unique<AtomicFile>();
                    if (empty->open(cachePath(request))) committer.add(std::move(empty));
                }
                return;
            case AnswerUse::toStore:
                if (answer.file && answer.decodedBytes > 0) {
                    // Read once named; until then the part is awaited, so it is not asked again.
                    committer.add(std::move(answer.file), request.id);
                    return;
                }
                if (answer.file) committer.add(std::move(answer.file));
                plan.stored(request.id, false);
                return;
        }
    }

    const FetchSettings& settings;
    SegmentWriter& writer;
    std::vector<std::string> areas;
    FetchPlan plan;
    HttpTransfers transfers;
    CacheCommitter committer{[this] { transfers.wakeUp(); }};
    std::map<uint64_t, FetchRequest> inFlight;  // by id, the transfer's tag
    Clock::time_point started = Clock::now();
};

}  // namespace

double fetchTimeScale() {
    const char* text = std::getenv("TREMVIS_FETCH_TIME_SCALE");
    double scale = 1.0;
    if (text != nullptr && parseStrictDouble(text, scale) && scale > 0.0) return scale;
    return 1.0;
}

FetchResult runFetch(const FetchSettings& settings, std::FILE* progressTerminal,
                     const std::function<void(const FetchResult&)>& beforeCommit) {
    std::string problem;
    if (settings.cacheFolder.empty())
        throw ToolError(exitFileError, "no cache folder: neither XDG_CACHE_HOME nor HOME is set; name one with --cache");
    if (!makeCacheFolder(settings.cacheFolder, problem)) throw ToolError(exitFileError, problem);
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
        SegmentWriter writer(settings.keep, immediate ? memory : stream, immediate, settings.output);
        ProgressBar progress(progressTerminal);
        Fetcher fetcher(settings, writer);
        try {
            fetcher.run(progress);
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
        progress.clear();
        writer.finish();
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
