// The fetch: a plan of segments (time spans, each asked of every area) that grows by
// splitting wherever a count or a refusal says a segment holds too much; the transfers on
// this thread; a second thread that reads the finished segments in time order and writes
// their quakes, so that converting overlaps the downloads and memory holds one segment at a
// time; and a third that names the finished answers in the cache.
#include "import/fetch/FetchRun.h"

#include <curl/curl.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "common/AsciiText.h"
#include "common/AtomicFile.h"
#include "format/StrictNumbers.h"
#include "format/InputFormats.h"
#include "common/ToolError.h"
#include "import/formats/FdsnTextFormat.h"
#include "import/formats/QuakeMlFormat.h"
#include "import/input/BadInput.h"
#include "import/input/InputSource.h"
#include "import/output/OutputTarget.h"
#include "import/output/ViewerFiles.h"
#include "import/fetch/FetchCache.h"
#include "import/fetch/FetchProgress.h"
#include "import/fetch/HttpTransfers.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int maxTries = 5;
// The most a segment's answer may hold: QuakeML of a 20,000-event limit takes some 60 MB.
constexpr size_t maxAnswerBytes = size_t{1} << 30;
// The longest wait a Retry-After gets before the next try, in seconds.
constexpr long longestWaitS = 300;
// A segment is planned for at most this share of the limit, for the events that arrive
// between the count and the query.
constexpr double plannedShareOfLimit = 0.9;

enum class Stage { counting, fetching, done };

// One area's query of a segment.
struct Part {
    bool running = false;
    int tries = 0;
    Clock::time_point notBefore{};
    bool counted = false;
    size_t count = 0;
    bool fetched = false;
    bool countLooked = false;  // the cache has been asked for the count
    bool queryLooked = false;  // and for the answer
    std::string path;  // the cached answer; empty for an empty segment
};

struct Segment {
    int64_t start;
    int64_t end;
    Stage stage;
    std::vector<Part> parts;
    bool replaced = false;  // split into two segments, which take its place
};

// What the reading thread gets of a finished segment.
struct ReadySegment {
    std::string label;
    int64_t start = 0;  // the span asked for, ends included, hundredths since 1970
    int64_t end = 0;
    std::vector<std::string> paths;  // one per area; empty for no events
};

std::string segmentLabel(const Segment& segment) {
    return fdsnTime(segment.start) + " to " + fdsnTime(segment.end);
}

// The service's own words from an error answer, on one line: tags dropped, the status line
// ("Error 400: Bad Request", said already) left out, cut to the length of a quoted input.
std::string serviceMessage(const std::string& body) {
    std::string text;
    bool inTag = false;
    for (const char c : body.substr(0, 4096)) {
        if (c == '<') inTag = true;
        else if (c == '>') { inTag = false; text += '\n'; }
        else if (!inTag) text += c;
    }
    std::istringstream lines(text);
    std::string line;
    std::string message;
    while (std::getline(lines, line) && message.size() < 200) {
        std::string words;
        std::istringstream split(line);
        for (std::string word; split >> word;) words += (words.empty() ? "" : " ") + word;
        if (words.empty()) continue;
        if (message.empty() && words.rfind("Error ", 0) == 0 && words.size() > 6 && std::isdigit(static_cast<unsigned char>(words[6])))
            continue;
        message += (message.empty() ? "" : " ") + words;
    }
    return cutInput(message);
}

// "exceeds search limit of 20000", or a JSON count's "maxAllowed":20000: the limit the
// service states, 0 when it states none.
size_t statedLimit(const std::string& text) {
    for (const char* key : {"search limit of ", "\"maxAllowed\":"}) {
        const size_t at = asciiLowered(text).find(asciiLowered(key));
        if (at == std::string::npos) continue;
        const char* digits = text.c_str() + at + std::string(key).size();
        while (*digits == ' ') ++digits;
        const long long value = std::strtoll(digits, nullptr, 10);
        if (value > 0) return static_cast<size_t>(value);
    }
    return 0;
}

// "102133 matching events exceeds search limit of 20000": the events a refused query
// matched, 0 when the refusal does not say.
size_t statedMatching(const std::string& text) {
    const size_t at = text.find(" matching events");
    if (at == std::string::npos) return 0;
    size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    return start < at ? static_cast<size_t>(std::strtoull(text.c_str() + start, nullptr, 10)) : 0;
}

bool looksLikeWebPage(const std::string& head) {
    const std::string start = asciiLowered(head.substr(head.find_first_not_of(" \t\r\n\xef\xbb\xbf") == std::string::npos
                                                      ? 0
                                                      : head.find_first_not_of(" \t\r\n\xef\xbb\xbf"),
                                                  512));
    return start.rfind("<!doctype html", 0) == 0 || start.rfind("<html", 0) == 0 ||
           (start.rfind("<", 0) == 0 && start.find("<html") != std::string::npos);
}

// Why a 200 answer is not a whole catalogue, or empty when it is one. retry is set when
// asking again may mend it.
std::string bodyProblem(const HttpAnswer& answer, bool& retry) {
    retry = true;
    if (answer.decodedBytes == 0) return std::string();
    if (looksLikeWebPage(answer.head)) return "the service answered with a web page, not a catalogue: " + serviceMessage(answer.head);
    const size_t first = answer.head.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    if (answer.head[first] == '<') {
        // QuakeML ends with its root's end tag; anything else has been cut short.
        const size_t last = answer.tail.find_last_not_of(" \t\r\n");
        const std::string end = asciiLowered(answer.tail.substr(0, last == std::string::npos ? 0 : last + 1));
        if (end.size() >= 8 && end.compare(end.size() - 8, 8, "quakeml>") == 0) return std::string();
        return "the QuakeML answer ends before its end tag";
    }
    if (answer.head[first] == '{' || answer.head[first] == '[') {
        retry = false;
        return "the service answered with JSON, not FDSN text or QuakeML";
    }
    if (answer.tail.back() != '\n') return "the answer ends in the middle of a line";
    return std::string();
}

void addCounts(QuakeCounts& total, const QuakeCounts& more) {
    total.read += more.read;
    total.repeated += more.repeated;
    total.sharedIds += more.sharedIds;
    total.withoutMagnitude += more.withoutMagnitude;
    total.outsideRegion += more.outsideRegion;
    total.outsideTime += more.outsideTime;
    for (const auto& [type, count] : more.otherTypes) total.otherTypes[type] += count;
    total.kept += more.kept;
}

// Items handed from one thread to another in order: pop waits for the next one, or for the
// close once none is left.
template <typename Item>
class HandOver {
public:
    void push(Item item) {
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back(std::move(item));
        changed.notify_one();
    }
    void close() {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
        changed.notify_one();
    }
    // False once it is closed and empty.
    bool pop(Item& item) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return closed || !items.empty(); });
        if (items.empty()) return false;
        item = std::move(items.front());
        items.pop_front();
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> items;
    bool closed = false;
};

// Reads the finished segments in time order on a thread of its own and writes what the
// importer's steps keep of them.
class SegmentWriter {
public:
    SegmentWriter(const FetchSettings& settings, std::FILE* stream, bool holdUntilEnd)
        : settings(settings), stream(stream), holdUntilEnd(holdUntilEnd), thread([this] { run(); }) {}
    ~SegmentWriter() {
        queue.close();
        if (thread.joinable()) thread.join();
    }

    void add(ReadySegment segment) { queue.push(std::move(segment)); }
    // Waits for the segments handed over to be written; rethrows what stopped the writing.
    void finish() {
        queue.close();
        if (thread.joinable()) thread.join();
        if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }
    bool failed() const { return stopped.load(); }
    size_t written() const { return writtenEvents.load(); }

    QuakeCounts counts;
    size_t withoutOrigin = 0;
    bool sawText = false;
    bool sawQuakeMl = false;
    std::vector<ImportedQuake> held;  // everything kept, when written only at the end

private:
    void run() {
        try {
            std::fprintf(stream, "%s\n", quakeFileHeader);
            for (ReadySegment segment; queue.pop(segment);) write(segment);
            std::vector<ImportedQuake> rest = std::move(waiting);
            const size_t waited = rest.size();
            keep(selectSpanQuakes(std::move(rest), waited, 0, 0, true, settings.keep, spanCounts, waiting));
        } catch (...) {
            // Read by finish() once the thread has ended.
            failure = std::current_exception();
            stopped = true;
        }
    }

    void write(const ReadySegment& segment) {
        const std::string name = settings.service.name + " " + segment.label;
        // What the segment before left waiting goes first, as read before this segment's.
        std::vector<ImportedQuake> read = std::move(waiting);
        const size_t waited = read.size();
        read.reserve(waited + textLines(segment.paths, name));
        for (const std::string& path : segment.paths) {
            if (path.empty()) continue;
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr) throw ToolError(exitFileError, path + ": cannot read the cached answer");
            InputSource input(file, name);
            const std::string_view head = input.head();
            const size_t first = head.find_first_not_of(" \t\r\n");
            if (first == std::string_view::npos) continue;
            if (head[first] == '<') {
                sawQuakeMl = true;
                readQuakeMl(input, [&](ImportedQuake& quake) { read.push_back(std::move(quake)); }, withoutOrigin);
            } else {
                sawText = true;
                readFdsnText(name, input, [&](ImportedQuake& quake) { read.push_back(std::move(quake)); });
            }
        }
        keep(selectSpanQuakes(std::move(read), waited, segment.start, segment.end, false, settings.keep, spanCounts,
                              waiting));
    }

    // Writes the quakes selected (or holds them for the end) and adds up the counts.
    void keep(std::vector<ImportedQuake> quakes) {
        addCounts(counts, spanCounts);
        if (holdUntilEnd) {
            held.insert(held.end(), std::make_move_iterator(quakes.begin()), std::make_move_iterator(quakes.end()));
        } else {
            writeQuakeLines(stream, quakes);
            if (std::ferror(stream)) throw ToolError(exitFileError, settings.output + ": write failed");
        }
        writtenEvents += quakes.size();
    }

    // The lines of the segment's FDSN text answers, at least as many as their events: a
    // vector of a segment's events grown by doubling would, while it moved, take up to three
    // times their size.
    static size_t textLines(const std::vector<std::string>& paths, const std::string& name) {
        size_t lines = 0;
        char block[65536];
        for (const std::string& path : paths) {
            std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
            if (file == nullptr) continue;
            InputSource input(file, name);
            const std::string_view head = input.head();
            const size_t first = head.find_first_not_of(" \t\r\n");
            if (first == std::string_view::npos || head[first] == '<') continue;
            for (size_t got; (got = input.read(block, sizeof block)) > 0;)
                lines += static_cast<size_t>(std::count(block, block + got, '\n'));
            ++lines;
        }
        return lines;
    }

    const FetchSettings& settings;
    std::FILE* stream;
    bool holdUntilEnd;
    // Read, not yet selected: the last minute of the segment before (selectSpanQuakes).
    std::vector<ImportedQuake> waiting;
    QuakeCounts spanCounts;
    std::atomic<size_t> writtenEvents{0};
    HandOver<ReadySegment> queue;
    std::atomic<bool> stopped{false};
    std::exception_ptr failure;
    std::thread thread;
};

// Names the cache's answers on a thread of its own: each commit syncs the file and its folder,
// which would stall every transfer were it done between them. What a stop leaves uncommitted
// is asked for again by the next run.
class CacheCommitter {
public:
    explicit CacheCommitter(std::function<void()> wake) : wake(std::move(wake)), thread([this] { run(); }) {}
    ~CacheCommitter() {
        waiting.close();
        thread.join();
    }
    // Commits file; with tag above 0 the tag comes back from committed() once it is named.
    void add(std::unique_ptr<AtomicFile> file, uint64_t tag = 0) { waiting.push(Job{tag, std::move(file)}); }
    // A small file of numbers, one a line, committed on the way.
    void add(const std::string& path, std::initializer_list<long long> values) {
        auto file = std::make_unique<AtomicFile>();
        if (!file->open(path)) return;
        for (const long long value : values) std::fprintf(file->stream(), "%lld\n", value);
        add(std::move(file));
    }
    // The tags named since the last call; throws ToolError for a file that could not be.
    std::vector<uint64_t> committed() {
        std::lock_guard<std::mutex> lock(mutex);
        if (!problem.empty()) throw ToolError(exitFileError, problem);
        return std::exchange(done, {});
    }

private:
    struct Job {
        uint64_t tag;
        std::unique_ptr<AtomicFile> file;
    };

    void run() {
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

    std::function<void()> wake;
    HandOver<Job> waiting;
    std::mutex mutex;  // guards done and problem
    std::vector<uint64_t> done;
    std::string problem;
    std::thread thread;
};

class Fetcher {
public:
    Fetcher(const FetchSettings& given, SegmentWriter& writer)
        : settings(given), writer(writer), areas(areaParameters(given.selection)), transfers(httpSettings(given)) {
        limit = settings.service.limit;
        format = settings.service.servesText ? "text" : "xml";
        mayCount = settings.service.offersCount;
        segments.push_back(Segment{settings.selection.from, settings.selection.until,
                                   counting() ? Stage::counting : Stage::fetching, std::vector<Part>(areas.size())});
        nextToHand = segments.begin();
    }

    void run(FetchProgress& progress) {
        const Clock::time_point started = Clock::now();
        while (true) {
            if (writer.failed()) return;
            const bool grown = schedule();
            handOver();
            if (transfers.running() == 0 && nextToHand == segments.end()) break;
            for (auto& [tag, answer] : transfers.wait(grown ? 0 : 100)) onAnswer(tag, answer);
            for (const uint64_t tag : committer.committed()) onCommitted(tag);
            progress.show(state(started));
        }
    }

    FetchState state(Clock::time_point started) const {
        FetchState shown;
        for (const Segment& segment : segments) {
            if (segment.replaced) continue;
            ++shown.segmentsKnown;
            if (segment.stage == Stage::done) ++shown.segmentsDone;
        }
        shown.eventsExpected = expectedEvents > 0 ? std::max(expectedEvents, writer.written()) : 0;
        shown.events = writer.written();
        shown.bytes = transfers.bytesReceived();
        shown.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        return shown;
    }

    size_t answered = 0;
    size_t fromCache = 0;
    uint64_t bytes() const { return transfers.bytesReceived(); }

private:
    struct InFlight {
        Segment* segment;
        size_t part;
        bool count;
    };

    static HttpSettings httpSettings(const FetchSettings& settings) {
        HttpSettings http;
        http.userAgent = "tremvis-import/" + settings.version + " (tremvis earthquake viewer)";
        http.caFile = settings.caFile;
        http.scheme = settings.service.baseUrl.rfind("https:", 0) == 0 ? "https" : "http";
        http.stallTimeoutS = std::max(1L, std::lround(60 * fetchTimeScale()));
        http.maxBytes = maxAnswerBytes;
        return http;
    }

    bool counting() const { return mayCount && limit > 0; }

    std::string url(const Segment& segment, size_t part, bool count) const {
        return settings.service.baseUrl + (count ? "count?" : "query?") +
               queryParameters(settings.selection, areas[part], segment.start, segment.end, count ? "" : format);
    }

    std::string cachePath(const Segment& segment, size_t part, bool count) const {
        return cachedAnswerPath(settings.cacheFolder, url(segment, part, count), count ? ".count" : "." + format);
    }

    std::string refusalPath(const Segment& segment, size_t part) const {
        return cachedAnswerPath(settings.cacheFolder, url(segment, part, false), ".refused");
    }

    // Keeps a small answer (a count; a refusal's limit and matching events) in the cache.
    void keep(const std::string& path, std::initializer_list<long long> values) { committer.add(path, values); }

    // A segment's answer is in the cache under its name: the segment may be read.
    void onCommitted(uint64_t tag) {
        const InFlight flight = committing.at(tag);
        committing.erase(tag);
        Segment& segment = *flight.segment;
        segment.parts[flight.part].running = false;
        if (!segment.replaced) fetched(segment, flight.part);
    }

    // A refused segment is split into as many pieces as the events it matches ask for, when
    // the refusal says how many (USGS does), else halved.
    void splitRefused(Segment& segment, size_t matching) {
        const size_t planned = static_cast<size_t>(limit * plannedShareOfLimit);
        split(segment, matching > 0 && planned > 0 ? static_cast<int64_t>((matching + planned - 1) / planned) : 2);
    }

    // Starts what may start, counts first: they are small and every one may let queries
    // start. True when the cache answered something, so the plan may have grown.
    bool schedule() {
        const Clock::time_point now = Clock::now();
        bool answeredHere = false;
        for (const Stage stage : {Stage::counting, Stage::fetching})
            for (Segment& segment : segments) {
                if (segment.replaced || segment.stage != stage) continue;
                answeredHere = startParts(segment, now) || answeredHere;
                if (transfers.running() >= static_cast<size_t>(settings.jobs)) return answeredHere;
            }
        return answeredHere;
    }

    bool startParts(Segment& segment, Clock::time_point now) {
        bool answeredHere = false;
        for (size_t i = 0; i < segment.parts.size() && !segment.replaced; ++i) {
            Part& part = segment.parts[i];
            const bool count = segment.stage == Stage::counting;
            if (part.running || (count ? part.counted : part.fetched) || part.notBefore > now) continue;
            bool& looked = count ? part.countLooked : part.queryLooked;
            if (!looked) {
                looked = true;
                if (!settings.refresh && fromCacheFile(segment, i, count, cachePath(segment, i, count))) {
                    answeredHere = true;
                    continue;
                }
            }
            if (transfers.running() >= static_cast<size_t>(settings.jobs)) break;
            part.running = true;
            ++part.tries;
            const uint64_t tag = nextTag++;
            inFlight[tag] = InFlight{&segment, i, count};
            transfers.start(tag, url(segment, i, count), count ? std::string() : cachePath(segment, i, count));
        }
        return answeredHere;
    }

    // Takes a part's answer from the cache when it holds one.
    bool fromCacheFile(Segment& segment, size_t i, bool count, const std::string& path) {
        if (!count) {
            // A query refused before is split again without asking.
            std::ifstream refused(refusalPath(segment, i));
            long long stated = 0;
            long long matching = 0;
            if (refused >> stated >> matching) {
                if (stated > 0) limit = static_cast<size_t>(stated);
                splitRefused(segment, static_cast<size_t>(std::max(0LL, matching)));
                return true;
            }
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        Part& part = segment.parts[i];
        if (count) {
            int64_t value = -1;
            if (!(in >> value) || value < 0) return false;
            counted(segment, i, static_cast<size_t>(value));
            return true;
        }
        in.seekg(0, std::ios::end);
        part.path = in.tellg() > 0 ? path : std::string();
        ++fromCache;
        fetched(segment, i);
        return true;
    }

    void counted(Segment& segment, size_t i, size_t count) {
        expectedEvents += count;
        segment.parts[i].counted = true;
        segment.parts[i].count = count;
        segment.parts[i].tries = 0;
        for (const Part& part : segment.parts)
            if (!part.counted) return;
        size_t most = 0;
        size_t total = 0;
        for (const Part& part : segment.parts) {
            most = std::max(most, part.count);
            total += part.count;
        }
        const size_t planned = static_cast<size_t>(limit * plannedShareOfLimit);
        if (most > planned && segment.end - segment.start > 1) {
            // The grid gives between one and two times the pieces the count asks for; where
            // events crowd into some of them, those are counted and split again.
            split(segment, static_cast<int64_t>((most + planned - 1) / planned));
            return;
        }
        segment.stage = Stage::fetching;
        // A span the count finds empty needs no query.
        if (total == 0) {
            segment.stage = Stage::done;
            for (Part& part : segment.parts) part.fetched = true;
        }
    }

    void fetched(Segment& segment, size_t i) {
        segment.parts[i].fetched = true;
        segment.parts[i].tries = 0;
        ++answered;
        for (const Part& part : segment.parts)
            if (!part.fetched) return;
        segment.stage = Stage::done;
    }

    // Replaces the segment by at least pieces shorter ones.
    void split(Segment& segment, int64_t pieces = 2) {
        if (segment.end - segment.start <= 1)
            fail(segment, "more events than the service answers at once in one hundredth of a second");
        std::vector<int64_t> points = splitPoints(segment.start, segment.end, pieces);
        points.push_back(segment.end);
        // The pieces are asked for at once: a piece that still holds too much is refused, which
        // costs the service what a count would, and most pieces are not.
        const Stage stage = Stage::fetching;
        auto at = std::find_if(segments.begin(), segments.end(), [&](const Segment& held) { return &held == &segment; });
        int64_t start = segment.start;
        std::list<Segment>::iterator first = at;
        for (const int64_t point : points) {
            auto added = segments.insert(at, Segment{start, point, stage, std::vector<Part>(areas.size())});
            if (first == at) first = added;
            start = point;
        }
        segment.replaced = true;
        if (nextToHand == at) nextToHand = first;
    }

    void handOver() {
        while (nextToHand != segments.end() && (nextToHand->replaced || nextToHand->stage == Stage::done)) {
            if (!nextToHand->replaced) {
                ReadySegment ready{segmentLabel(*nextToHand), nextToHand->start, nextToHand->end, {}};
                for (const Part& part : nextToHand->parts) ready.paths.push_back(part.path);
                writer.add(std::move(ready));
            }
            ++nextToHand;
        }
    }

    [[noreturn]] void fail(const Segment& segment, const std::string& what) const {
        throw ToolError(exitServiceFailed, settings.service.name + ": the query for " + segmentLabel(segment) + " " + what);
    }

    // Asks again after a growing wait, or the service's own Retry-After; gives up after maxTries.
    void retry(Segment& segment, size_t i, const std::string& what, const std::optional<long>& retryAfterS) {
        Part& part = segment.parts[i];
        if (part.tries >= maxTries) fail(segment, "failed " + std::to_string(part.tries) + " times: " + what);
        const double seconds =
            retryAfterS ? static_cast<double>(std::min(*retryAfterS, longestWaitS)) : std::pow(2.0, part.tries - 1);
        part.notBefore = Clock::now() + std::chrono::milliseconds(std::lround(seconds * 1000.0 * fetchTimeScale()));
    }

    void onAnswer(uint64_t tag, HttpAnswer& answer) {
        const InFlight flight = inFlight.at(tag);
        inFlight.erase(tag);
        Segment& segment = *flight.segment;
        Part& part = segment.parts[flight.part];
        part.running = false;
        if (segment.replaced) return;
        const std::string status = "HTTP " + std::to_string(answer.status);
        if (!answer.transferred) {
            if (!answer.retryable) fail(segment, "failed: " + answer.transferError);
            retry(segment, flight.part, answer.transferError, std::nullopt);
            return;
        }
        if (answer.status == 429 || answer.status == 408 || answer.status >= 500) {
            retry(segment, flight.part, status + ": " + serviceMessage(answer.head), answer.retryAfterS);
            return;
        }
        if (flight.count) onCount(segment, flight.part, answer);
        else onQuery(segment, flight.part, answer);
    }

    void onCount(Segment& segment, size_t i, HttpAnswer& answer) {
        std::string text = answer.head;
        int64_t value = -1;
        if (answer.status == 200) {
            if (const size_t stated = statedLimit(text)) limit = stated;
            const size_t key = text.find("\"count\"");
            if (key != std::string::npos) text = text.substr(text.find(':', key) + 1, std::string::npos);
            text = text.substr(0, text.find_first_of(",}"));
            const size_t first = text.find_first_not_of(" \t\r\n");
            text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
            if (!parseStrictInteger(text, value)) value = -1;
        }
        if (value < 0) {
            // No count here: the segments are asked for whole and halved when refused.
            mayCount = false;
            for (Segment& held : segments) {
                if (held.stage != Stage::counting || held.replaced) continue;
                held.stage = Stage::fetching;
                for (Part& part : held.parts) part = Part{};
            }
            return;
        }
        keep(cachePath(segment, i, true), {static_cast<long long>(value)});
        counted(segment, i, static_cast<size_t>(value));
    }

    void onQuery(Segment& segment, size_t i, HttpAnswer& answer) {
        Part& part = segment.parts[i];
        const std::string message = serviceMessage(answer.head);
        const std::string status = "HTTP " + std::to_string(answer.status);
        const bool noData = answer.status == 204 ||
                            (answer.status == 404 && asciiLowered(answer.head).find("no data") != std::string::npos);
        const bool refused = answer.status == 413 ||
                             (answer.status == 400 && asciiLowered(answer.head).find("limit") != std::string::npos);
        if (refused) {
            if (const size_t stated = statedLimit(answer.head)) limit = stated;
            const size_t matching = statedMatching(answer.head);
            if (segment.start == settings.selection.from && segment.end == settings.selection.until) expectedEvents += matching;
            keep(refusalPath(segment, i), {static_cast<long long>(statedLimit(answer.head)), static_cast<long long>(matching)});
            splitRefused(segment, matching);
            return;
        }
        if (answer.status == 400 && format == "text" && asciiLowered(message).find("format") != std::string::npos) {
            // A service that writes no FDSN text: QuakeML from here on.
            format = "xml";
            for (Segment& held : segments)
                for (Part& each : held.parts) each.queryLooked = false;
            part.tries = 0;
            return;
        }
        if (noData) {
            auto empty = std::make_unique<AtomicFile>();
            if (empty->open(cachePath(segment, i, false))) committer.add(std::move(empty));
            part.path.clear();
            fetched(segment, i);
            return;
        }
        if (answer.status != 200) fail(segment, "failed: " + status + (message.empty() ? "" : ": " + message));
        bool mayMend = true;
        const std::string problem = bodyProblem(answer, mayMend);
        if (!problem.empty()) {
            if (!mayMend) fail(segment, "failed: " + problem);
            retry(segment, i, problem, std::nullopt);
            return;
        }
        // A service that cuts its answer at its limit, rather than refusing, is split too.
        if (limit > 0 && format == "text" && answer.lines > limit && segment.end - segment.start > 1) {
            split(segment);
            return;
        }
        if (answer.file && answer.decodedBytes > 0) {
            // Read once named; until then the part counts as running, so it is not asked again.
            part.path = cachePath(segment, i, false);
            part.running = true;
            const uint64_t tag = nextTag++;
            committing[tag] = InFlight{&segment, i, false};
            committer.add(std::move(answer.file), tag);
            return;
        }
        if (answer.file) committer.add(std::move(answer.file));
        part.path.clear();
        fetched(segment, i);
    }

    const FetchSettings& settings;
    SegmentWriter& writer;
    std::vector<std::string> areas;
    HttpTransfers transfers;
    CacheCommitter committer{[this] { transfers.wakeUp(); }};
    std::map<uint64_t, InFlight> committing;
    size_t limit = 0;
    std::string format;
    bool mayCount = false;
    std::list<Segment> segments;
    std::list<Segment>::iterator nextToHand;
    std::map<uint64_t, InFlight> inFlight;
    uint64_t nextTag = 1;
    size_t expectedEvents = 0;  // as the service counted them, 0 when it did not say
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
        SegmentWriter writer(settings, immediate ? memory : stream, immediate);
        FetchProgress progress(progressTerminal);
        Fetcher fetcher(settings, writer);
        try {
            fetcher.run(progress);
        } catch (...) {
            try {
                writer.finish();
            } catch (...) {
            }
            progress.finish();
            if (memory != nullptr) std::fclose(memory);
            std::free(buffer);
            throw;
        }
        progress.finish();
        writer.finish();
        result.counts = writer.counts;
        result.withoutOrigin = writer.withoutOrigin;
        result.counts.read += writer.withoutOrigin;
        result.formats = writer.sawText && writer.sawQuakeMl ? "fdsn-text and quakeml"
                         : writer.sawQuakeMl                ? "quakeml"
                                                            : "fdsn-text";
        result.segments = fetcher.answered;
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
