// The fetch's plan: segments that grow by splitting wherever a count or a refusal says a
// segment holds too much, parts that are asked, asked again after a wait, or answered.
#include "import/fetch/FetchPlan.h"

#include <algorithm>
#include <cmath>

#include "common/ToolError.h"
#include "import/fetch/FdsnQuery.h"

namespace {

constexpr int maxTries = 5;
// The longest wait a Retry-After gets before the next try, in seconds.
constexpr long longestWaitS = 300;
// A segment is planned for at most this share of the limit, for the events that arrive
// between the count and the query.
constexpr double plannedShareOfLimit = 0.9;
// The most pieces one count or refusal splits a segment into, whatever number it states: a
// piece that still holds too much is split again.
constexpr int64_t maxPiecesPerSplit = 64;
// A segment shorter than this (a second, in hundredths) is not split: still refused, it ends the fetch.
constexpr int64_t shortestSplit = 100;

}  // namespace

std::string spanLabel(int64_t start, int64_t end) { return fdsnTime(start) + " to " + fdsnTime(end); }

FetchPlan::FetchPlan(const PlanSettings& given)
    : settings(given), knownLimit(given.limit), format(given.servesText ? "text" : "xml"), mayCount(given.offersCount) {
    segments.push_back(Segment{settings.from, settings.until, counting() ? Stage::counting : Stage::querying,
                               std::vector<Part>(std::max<size_t>(1, settings.areas))});
}

size_t FetchPlan::plannedEvents() const {
    if (knownLimit == 0) return 0;
    return std::max<size_t>(1, static_cast<size_t>(static_cast<double>(knownLimit) * plannedShareOfLimit));
}

std::vector<FetchRequest> FetchPlan::next(double now, size_t most) {
    std::vector<FetchRequest> requests;
    // Counts first: they are small, and each may let queries start.
    for (const Stage stage : {Stage::counting, Stage::querying}) {
        for (SegmentAt at = segments.begin(); at != segments.end(); ++at) {
            if (at->stage != stage) continue;
            for (size_t i = 0; i < at->parts.size(); ++i) {
                Part& part = at->parts[i];
                if (part.state != PartState::toAsk && !(part.state == PartState::toRetry && part.notBefore <= now))
                    continue;
                if (requests.size() >= most) return requests;
                FetchRequest request;
                request.id = nextRequest++;
                request.kind = stage == Stage::counting ? RequestKind::count : RequestKind::query;
                request.start = at->start;
                request.end = at->end;
                request.area = i;
                if (request.kind == RequestKind::query) request.format = format;
                part.state = PartState::asked;
                part.request = request.id;
                part.answer.format = request.format;
                part.answer.request = request.id;
                ++part.tries;
                awaited[request.id] = Awaited{at, i};
                requests.push_back(request);
            }
        }
    }
    return requests;
}

AnswerUse FetchPlan::onAnswer(uint64_t request, const AnswerMeaning& meaning, double now) {
    const auto found = awaited.find(request);
    if (found == awaited.end()) return AnswerUse::dropped;
    const SegmentAt at = found->second.segment;
    Part& part = at->parts[found->second.part];
    const size_t index = found->second.part;
    awaited.erase(found);
    if (part.state != PartState::asked || part.request != request) return AnswerUse::dropped;
    if (meaning.statedLimit > 0) knownLimit = meaning.statedLimit;
    switch (meaning.kind) {
        case AnswerKind::counted:
            takeCount(at, part, meaning.count);
            return AnswerUse::kept;
        case AnswerKind::noCount:
            // No count here: the segments are asked for whole and split when refused.
            stopCounting();
            return AnswerUse::kept;
        case AnswerKind::refused:
            if (at->start == settings.from && at->end == settings.until) expectedEvents += meaning.matching;
            splitRefused(at, meaning.matching);
            return AnswerUse::kept;
        case AnswerKind::formatRefused:
            // A service that writes no FDSN text: QuakeML from here on.
            format = "xml";
            part.state = PartState::toAsk;
            part.tries = 0;
            return AnswerUse::kept;
        case AnswerKind::noData:
            takeAnswer(*at, part, false);
            return AnswerUse::kept;
        case AnswerKind::truncated:
            // Below a second an answer of exactly the limit is taken as whole: splitting on
            // would cost a request for every event of a limit of one.
            if (at->end - at->start >= shortestSplit) {
                split(at, 2, beyondLimit());
                return AnswerUse::dropped;
            }
            [[fallthrough]];
        case AnswerKind::answered:
            part.state = PartState::storing;
            awaited[request] = Awaited{at, index};
            return AnswerUse::toStore;
        case AnswerKind::tooLarge:
            split(at, 2, "is still too large in less than a second: " + meaning.problem);
            return AnswerUse::dropped;
        case AnswerKind::retry:
            retryLater(*at, part, meaning, now);
            return AnswerUse::dropped;
        case AnswerKind::failed:
            break;
    }
    fail(*at, "failed: " + meaning.problem);
}

void FetchPlan::stored(uint64_t request, bool hasEvents) {
    const auto found = awaited.find(request);
    if (found == awaited.end()) return;
    Segment& segment = *found->second.segment;
    Part& part = segment.parts[found->second.part];
    awaited.erase(found);
    if (part.state == PartState::storing && part.request == request) takeAnswer(segment, part, hasEvents);
}

std::vector<FinishedSegment> FetchPlan::finished() {
    std::vector<FinishedSegment> ready;
    while (!segments.empty() && segments.front().stage == Stage::done) {
        FinishedSegment segment{segments.front().start, segments.front().end, {}};
        for (const Part& part : segments.front().parts) segment.parts.push_back(part.answer);
        ready.push_back(std::move(segment));
        segments.pop_front();
        ++handedOut;
    }
    return ready;
}

PlanProgress FetchPlan::progress() const {
    PlanProgress shown;
    shown.segmentsKnown = handedOut + segments.size();
    shown.segmentsDone = handedOut + static_cast<size_t>(std::count_if(
        segments.begin(), segments.end(), [](const Segment& segment) { return segment.stage == Stage::done; }));
    shown.eventsExpected = expectedEvents;
    for (const Segment& segment : segments) {
        for (const Part& part : segment.parts) {
            if (part.state != PartState::toRetry || (shown.retryAt >= 0.0 && part.notBefore >= shown.retryAt)) continue;
            shown.retryAt = part.notBefore;
            shown.retryReason = part.waitReason;
        }
    }
    return shown;
}

void FetchPlan::takeCount(SegmentAt at, Part& part, size_t count) {
    expectedEvents += count;
    part.state = PartState::counted;
    part.count = count;
    part.tries = 0;
    size_t most = 0;
    size_t total = 0;
    for (const Part& each : at->parts) {
        if (each.state != PartState::counted) return;
        most = std::max(most, each.count);
        total += each.count;
    }
    const size_t planned = plannedEvents();
    if (planned > 0 && most > planned && at->end - at->start >= shortestSplit) {
        // The grid gives between one and two times the pieces the count asks for; where
        // events crowd into some of them, those are refused and split again.
        split(at, static_cast<int64_t>(std::min<size_t>((most + planned - 1) / planned, maxPiecesPerSplit)),
              beyondLimit());
        return;
    }
    at->stage = Stage::querying;
    for (Part& each : at->parts) each = Part{};
    // A span the count finds empty needs no query.
    if (total == 0) {
        at->stage = Stage::done;
        for (Part& each : at->parts) each.state = PartState::answered;
    }
}

void FetchPlan::takeAnswer(Segment& segment, Part& part, bool hasEvents) {
    part.state = PartState::answered;
    part.answer.hasEvents = hasEvents;
    part.tries = 0;
    ++answered;
    for (const Part& each : segment.parts)
        if (each.state != PartState::answered) return;
    segment.stage = Stage::done;
}

std::string FetchPlan::beyondLimit() const {
    if (knownLimit > 0)
        return "still holds more than the service's limit of " + std::to_string(knownLimit) +
               " events in less than a second";
    return "still holds more events than the service answers at once (it states no limit) in less than a second";
}

void FetchPlan::split(SegmentAt at, int64_t pieces, const std::string& tooShort) {
    if (at->end - at->start < shortestSplit) fail(*at, tooShort);
    std::vector<int64_t> points = splitPoints(at->start, at->end, pieces);
    points.push_back(at->end);
    for (auto awaiting = awaited.begin(); awaiting != awaited.end();) {
        if (awaiting->second.segment == at) awaiting = awaited.erase(awaiting);
        else ++awaiting;
    }
    // The pieces are asked for at once: a piece that still holds too much is refused, which
    // costs the service what a count would, and most pieces are not.
    int64_t start = at->start;
    for (const int64_t point : points) {
        segments.insert(at, Segment{start, point, Stage::querying, std::vector<Part>(at->parts.size())});
        start = point;
    }
    segments.erase(at);
}

void FetchPlan::splitRefused(SegmentAt at, size_t matching) {
    // Into as many pieces as the events it matches ask for, when the refusal says how many
    // (USGS does), else halved.
    const size_t planned = plannedEvents();
    const size_t pieces = matching > 0 && planned > 0 ? (matching + planned - 1) / planned : 2;
    split(at, static_cast<int64_t>(std::clamp<size_t>(pieces, 2, maxPiecesPerSplit)), beyondLimit());
}

void FetchPlan::stopCounting() {
    mayCount = false;
    for (auto awaiting = awaited.begin(); awaiting != awaited.end();) {
        if (awaiting->second.segment->stage == Stage::counting) awaiting = awaited.erase(awaiting);
        else ++awaiting;
    }
    for (Segment& segment : segments) {
        if (segment.stage != Stage::counting) continue;
        segment.stage = Stage::querying;
        for (Part& part : segment.parts) part = Part{};
    }
}

void FetchPlan::retryLater(const Segment& segment, Part& part, const AnswerMeaning& meaning, double now) {
    if (part.tries >= maxTries) fail(segment, "failed " + std::to_string(part.tries) + " times: " + meaning.problem);
    const double seconds = meaning.retryAfterS ? static_cast<double>(std::min(*meaning.retryAfterS, longestWaitS))
                                               : std::pow(2.0, part.tries - 1);
    part.state = PartState::toRetry;
    part.notBefore = now + seconds * settings.waitScale;
    part.waitReason = meaning.problem;
}

void FetchPlan::fail(const Segment& segment, const std::string& what) const {
    throw ToolError(exitServiceFailed,
                    settings.serviceName + ": the query for " + spanLabel(segment.start, segment.end) + " " + what);
}
