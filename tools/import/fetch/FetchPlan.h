// The plan of a fetch, with no threads, transfers or files: the time span cut into segments,
// each asked of every area (a part), counted first where the service counts; what each
// answer does to the plan (a segment holding too much is split, a busy service asked again
// later); the requests to make next; and the finished segments, in time order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/fetch/FdsnAnswers.h"

struct PlanSettings {
    std::string serviceName;  // for messages
    int64_t from = 0;         // the span, hundredths since 1970, both ends asked for
    int64_t until = 0;
    size_t areas = 1;         // queries a span takes (two for a box across the date line)
    size_t limit = 0;         // the most events a query may match, 0 when not known
    bool offersCount = false;
    bool servesText = true;
    double waitScale = 1.0;   // multiplies the waits between tries
};

enum class RequestKind { count, query };

struct FetchRequest {
    uint64_t id = 0;
    RequestKind kind = RequestKind::query;
    int64_t start = 0;  // the span asked for, both ends included
    int64_t end = 0;
    size_t area = 0;
    std::string format;  // "text" or "xml" for a query, empty for a count
};

// What the plan does with an answer.
enum class AnswerUse {
    dropped,  // nothing kept: an answer to a request no longer asked, cut short, or to ask again
    kept,     // taken: a count, a refusal or no data, kept in the cache as such
    toStore,  // a catalogue: stored, then stored() says so
};

// A finished segment's parts: whether the stored answer holds events, its format, and the
// request it answered (0 when a count found the span empty).
struct FinishedPart {
    bool hasEvents = false;
    std::string format;
    uint64_t request = 0;
};

struct FinishedSegment {
    int64_t start = 0;
    int64_t end = 0;
    std::vector<FinishedPart> parts;  // one per area
};

struct PlanProgress {
    size_t segmentsKnown = 0;   // planned so far, finished ones included
    size_t segmentsDone = 0;
    size_t eventsExpected = 0;  // from the service's counts, 0 when it gave none
    double retryAt = -1.0;      // when the first part waiting to be asked again may be, -1 for none
    std::string retryReason;    // and what its last answer was
};

// "2019-03-01T12:00:00.00 to 2019-03-02T00:00:00.00": a span as messages name it.
std::string spanLabel(int64_t start, int64_t end);

class FetchPlan {
public:
    explicit FetchPlan(const PlanSettings& settings);

    // Up to most requests that may be made at time now (seconds on a steady clock), counts
    // first; each is returned once and is then awaited.
    std::vector<FetchRequest> next(double now, size_t most);
    // Takes what the answer to a request means; throws ToolError (exitServiceFailed) when
    // the fetch cannot go on, naming the service and the segment.
    AnswerUse onAnswer(uint64_t request, const AnswerMeaning& meaning, double now);
    // The catalogue onAnswer gave toStore is stored.
    void stored(uint64_t request, bool hasEvents);
    // The segments finished since the last call, in time order, each once.
    std::vector<FinishedSegment> finished();
    // True once every segment has been handed out by finished().
    bool done() const { return segments.empty(); }

    PlanProgress progress() const;
    size_t limit() const { return knownLimit; }
    size_t answeredParts() const { return answered; }  // queries answered, from the cache too

private:
    enum class Stage { counting, querying, done };
    enum class PartState { toAsk, asked, toRetry, counted, storing, answered };
    struct Part {
        PartState state = PartState::toAsk;
        uint64_t request = 0;  // the request awaited while asked or storing
        int tries = 0;         // since the last answer taken
        double notBefore = 0.0;
        std::string waitReason;  // the trouble a part waiting to be asked again met
        size_t count = 0;
        FinishedPart answer;
    };
    struct Segment {
        int64_t start;
        int64_t end;
        Stage stage;
        std::vector<Part> parts;
    };
    using SegmentAt = std::list<Segment>::iterator;
    struct Awaited {
        SegmentAt segment;
        size_t part;
    };

    bool counting() const { return mayCount && knownLimit > 0; }
    size_t plannedEvents() const;
    void takeCount(SegmentAt segment, Part& part, size_t count);
    void takeAnswer(Segment& segment, Part& part, bool hasEvents);
    void split(SegmentAt segment, int64_t pieces, const std::string& tooShort);
    void splitRefused(SegmentAt segment, size_t matching);
    std::string beyondLimit() const;
    void stopCounting();
    void retryLater(const Segment& segment, Part& part, const AnswerMeaning& meaning, double now);
    [[noreturn]] void fail(const Segment& segment, const std::string& what) const;

    PlanSettings settings;
    size_t knownLimit;
    std::string format;
    bool mayCount;
    std::list<Segment> segments;  // those not yet handed out, in time order
    std::unordered_map<uint64_t, Awaited> awaited;
    uint64_t nextRequest = 1;
    size_t handedOut = 0;
    size_t answered = 0;
    size_t expectedEvents = 0;
};
