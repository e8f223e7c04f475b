// The fetch's plan and its reading of answers, with no network: what each answer of an FDSN
// event service means, and what the plan asks next for every sequence of answers that the
// tests against the local service (FetchTest) bring about.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/ToolError.h"
#include "import/fetch/FdsnAnswers.h"
#include "import/fetch/FetchPlan.h"

namespace {

HttpAnswer answerOf(long status, const std::string& body, size_t lines = 0) {
    HttpAnswer answer;
    answer.transferred = true;
    answer.status = status;
    answer.head = body;
    answer.tail = body.substr(body.size() > 256 ? body.size() - 256 : 0);
    answer.decodedBytes = body.size();
    answer.bytes = body.size();
    answer.lines = lines;
    return answer;
}

struct MeaningRow {
    const char* name;
    HttpAnswer answer;
    bool count;  // the answer to a count request, else to a query for FDSN text
    AnswerKind kind;
    const char* problem = "";
    size_t number = 0;  // the count, or the events a refusal says the query matched
    size_t statedLimit = 0;
};

const char* const text = "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
                         "MagType|Magnitude|MagAuthor|EventLocationName\nev1|2018-01-01T00:00:00|1|2|3|a|b|c|d|ml|3|e|f\n";

HttpAnswer busyAnswer() {
    HttpAnswer busy = answerOf(503, "Error 503: Service Temporarily Unavailable\n\nThe service is busy.\n");
    busy.retryAfterS = 7;
    return busy;
}

HttpAnswer brokenTransfer(const char* error, bool retryable) {
    HttpAnswer broken;
    broken.transferError = error;
    broken.retryable = retryable;
    broken.tooLarge = std::string(error).find("holds more than") != std::string::npos;
    return broken;
}

TEST(FdsnAnswers, ReadsWhatEachAnswerMeans) {
    const MeaningRow rows[] = {
        {"a catalogue", answerOf(200, text, 2), false, AnswerKind::answered},
        {"an empty 200", answerOf(200, ""), false, AnswerKind::answered},
        {"text cut in a line", answerOf(200, std::string(text) + "ev2|2018"), false, AnswerKind::retry,
         "the answer ends in the middle of a line"},
        {"QuakeML without its end tag", answerOf(200, "<?xml version=\"1.0\"?><q:quakeml><eventParameters>"), false,
         AnswerKind::retry, "the QuakeML answer ends before its end tag"},
        {"QuakeML whole", answerOf(200, "<?xml version=\"1.0\"?><q:quakeml></q:quakeml>\n"), false, AnswerKind::answered},
        {"a web page", answerOf(200, "<!DOCTYPE html><html><title>Down</title><p>Back soon.</p></html>"), false,
         AnswerKind::retry, "the service answered with a web page, not a catalogue: Down Back soon."},
        {"JSON", answerOf(200, "{\"type\":\"FeatureCollection\"}\n"), false, AnswerKind::failed,
         "the service answered with JSON, not FDSN text or QuakeML"},
        {"204", answerOf(204, ""), false, AnswerKind::noData},
        {"404 no data", answerOf(404, "Error 404: Not Found\n\nNo data matches the selection.\n"), false,
         AnswerKind::noData},
        {"404 otherwise", answerOf(404, "Error 404: Not Found\n"), false, AnswerKind::failed, "HTTP 404"},
        {"413", answerOf(413, "Error 413: Request Entity Too Large\n\nResult set limit exceeded\n"), false,
         AnswerKind::refused},
        {"USGS's refusal", answerOf(400, "Error 400: Bad Request\n\n102133 matching events exceeds search limit of 20000.\n"),
         false, AnswerKind::refused, "", 102133, 20000},
        {"no text", answerOf(400, "Error 400: Bad Request\n\nUnsupported format: text\n"), false,
         AnswerKind::formatRefused},
        {"another 400", answerOf(400, "Error 400: Bad Request\n\nBad starttime\n"), false, AnswerKind::failed,
         "HTTP 400: Bad starttime"},
        {"busy", busyAnswer(), false, AnswerKind::retry, "HTTP 503: The service is busy."},
        {"too many requests", answerOf(429, "Error 429: Too Many Requests\n"), false, AnswerKind::retry, "HTTP 429: "},
        {"a broken transfer", brokenTransfer("Failure when receiving data from the peer", true), false, AnswerKind::retry, "Failure when receiving data from the peer"},
        {"a certificate", brokenTransfer("the service's certificate cannot be verified", false), false, AnswerKind::failed, "the service's certificate cannot be verified"},
        {"exactly the limit: maybe cut there", answerOf(200, text, 2001), false, AnswerKind::truncated},
        {"more than the limit: whole", answerOf(200, text, 2002), false, AnswerKind::answered},
        {"more lines than an answer may hold", brokenTransfer("the answer holds more than 1000000 lines", false), false,
         AnswerKind::tooLarge, "the answer holds more than 1000000 lines"},
        {"an XML error page", answerOf(200, "<?xml version=\"1.0\"?><error><message>Database down</message></error>\n"),
         false, AnswerKind::retry, "the service answered with an XML document that is not QuakeML (<error>): Database down"},
        {"a QuakeML error document",
         answerOf(200, "<?xml version=\"1.0\"?><q:quakeml><eventParameters><comment><text>Error 500: no database</text>"
                       "</comment></eventParameters></q:quakeml>\n"),
         false, AnswerKind::retry, "the service answered with QuakeML that holds no events but says: Error 500: no database"},
        {"an empty QuakeML catalogue", answerOf(200, "<?xml version=\"1.0\"?><q:quakeml><eventParameters>"
                                                     "<creationInfo><creationTime>2020-01-01</creationTime></creationInfo>"
                                                     "</eventParameters></q:quakeml>\n"),
         false, AnswerKind::answered},
        {"a count", answerOf(200, "1234\n"), true, AnswerKind::counted, "", 1234},
        {"a JSON count", answerOf(200, "{\"count\":55,\"maxAllowed\":20000}"), true, AnswerKind::counted, "", 55, 20000},
        {"no count", answerOf(404, "Error 404: Not Found\n"), true, AnswerKind::noCount},
        {"a count that is no number", answerOf(200, "<html>count</html>"), true, AnswerKind::noCount},
        {"a busy count", busyAnswer(), true, AnswerKind::retry, "HTTP 503: The service is busy."},
    };
    for (const MeaningRow& row : rows) {
        SCOPED_TRACE(row.name);
        const AnswerMeaning meaning = row.count ? countMeaning(row.answer) : queryMeaning(row.answer, "text", 2000);
        EXPECT_EQ(meaning.kind, row.kind);
        EXPECT_EQ(meaning.problem.rfind(row.problem, 0), 0u) << meaning.problem;
        EXPECT_EQ(row.count ? meaning.count : meaning.matching, row.number);
        EXPECT_EQ(meaning.statedLimit, row.statedLimit);
    }
    EXPECT_EQ(queryMeaning(busyAnswer(), "text", 0).retryAfterS, 7);
    // A QuakeML-only request refused for its format is a failure, not a reason to switch.
    EXPECT_EQ(queryMeaning(answerOf(400, "Unsupported format: xml\n"), "xml", 0).kind, AnswerKind::failed);
}

// A service as the plan meets it: what it answers to each request.
using Service = std::function<AnswerMeaning(const FetchRequest&, int try_)>;

AnswerMeaning said(AnswerKind kind, size_t number = 0, size_t stated = 0) {
    AnswerMeaning meaning;
    meaning.kind = kind;
    meaning.count = number;
    meaning.matching = number;
    meaning.statedLimit = stated;
    if (kind == AnswerKind::retry) meaning.problem = "HTTP 503: busy";
    if (kind == AnswerKind::failed) meaning.problem = "HTTP 400: Bad starttime";
    return meaning;
}

// Events at these times (hundredths): a count counts them, a query over the limit is
// refused (with the number of them when stating), an empty query has no data.
Service catalogue(std::vector<int64_t> times, size_t limit, bool stating) {
    return [=](const FetchRequest& request, int) {
        size_t inside = 0;
        for (const int64_t time : times) inside += time >= request.start && time <= request.end;
        if (request.kind == RequestKind::count) return said(AnswerKind::counted, inside);
        if (inside > limit) return stating ? said(AnswerKind::refused, inside, limit) : said(AnswerKind::refused);
        return said(inside == 0 ? AnswerKind::noData : AnswerKind::answered);
    };
}

struct PlanRow {
    const char* name;
    PlanSettings settings;
    Service service;
    const char* requests;  // as asked, in order; "+N" for a retry N seconds after the start
    const char* finished;  // the segments handed out, "start-end" with "-" for a part without events
    const char* failure = "";
};

PlanSettings planOf(size_t limit, bool offersCount, size_t areas = 1, bool servesText = true) {
    PlanSettings settings;
    settings.serviceName = "local";
    settings.from = 0;
    settings.until = 6400;
    settings.areas = areas;
    settings.limit = limit;
    settings.offersCount = offersCount;
    settings.servesText = servesText;
    return settings;
}

std::string described(const FetchRequest& request) {
    std::string text = request.kind == RequestKind::count ? "count " : "query ";
    text += std::to_string(request.start) + "-" + std::to_string(request.end);
    if (!request.format.empty() && request.format != "text") text += " " + request.format;
    if (request.area > 0) text += " area " + std::to_string(request.area);
    return text;
}

// Runs the plan against the service, answering each request at once, with a clock that
// moves on a second whenever nothing may be asked; what was asked, what finished, or why it failed.
void runPlan(const PlanRow& row, std::string& requests, std::string& finished, std::string& failure) {
    FetchPlan plan(row.settings);
    std::map<std::string, int> tries;
    double now = 0.0;
    try {
        for (int round = 0; !plan.done() && round < 400; ++round) {
            const std::vector<FetchRequest> asked = plan.next(now, 4);
            if (asked.empty()) now += 1.0;
            for (const FetchRequest& request : asked) {
                const std::string text = described(request);
                requests += (requests.empty() ? "" : ", ") + text + (now > 0.0 ? " +" + std::to_string(int(now)) : "");
                const AnswerMeaning meaning = row.service(request, tries[text]++);
                if (plan.onAnswer(request.id, meaning, now) == AnswerUse::toStore) plan.stored(request.id, true);
            }
            for (const FinishedSegment& segment : plan.finished()) {
                finished += (finished.empty() ? "" : " ") + std::to_string(segment.start) + "-" + std::to_string(segment.end);
                for (const FinishedPart& part : segment.parts) finished += part.hasEvents ? "" : "-";
            }
        }
    } catch (const ToolError& error) {
        failure = error.what();
    }
}

TEST(FetchPlan, AsksWhatEachSequenceOfAnswersCallsFor) {
    const Service busyThenAnswered = [](const FetchRequest&, int tries) {
        return tries < 2 ? said(AnswerKind::retry) : said(AnswerKind::answered);
    };
    const Service alwaysBusy = [](const FetchRequest&, int) { return said(AnswerKind::retry); };
    AnswerMeaning retryAfter = said(AnswerKind::retry);
    retryAfter.retryAfterS = 30;
    const Service busyForHalfAMinute = [=](const FetchRequest&, int tries) {
        return tries == 0 ? retryAfter : said(AnswerKind::answered);
    };
    const Service textRefused = [](const FetchRequest& request, int) {
        return said(request.format == "text" ? AnswerKind::formatRefused : AnswerKind::answered);
    };
    const Service truncating = [](const FetchRequest& request, int) {
        return said(request.end - request.start > 1600 ? AnswerKind::truncated : AnswerKind::answered);
    };
    const Service noCount = [](const FetchRequest& request, int) {
        return said(request.kind == RequestKind::count ? AnswerKind::noCount : AnswerKind::answered);
    };
    const Service stillRefused = [](const FetchRequest&, int) { return said(AnswerKind::refused); };
    const Service secondAreaEmpty = [](const FetchRequest& request, int) {
        if (request.end - request.start > 3200 && request.area == 0) return said(AnswerKind::refused);
        return said(request.area == 1 ? AnswerKind::noData : AnswerKind::answered);
    };
    const std::vector<int64_t> crowded = {100, 200, 300, 400, 500, 600, 3300, 6300};
    PlanRow rows[] = {
        {"a count that fits: one query", planOf(10, true), catalogue(crowded, 10, true), "count 0-6400, query 0-6400",
         "0-6400"},
        {"a count past the limit: pieces by the count, a crowded piece refused and split by its refusal",
         planOf(5, true), catalogue(crowded, 5, true),
         "count 0-6400, query 0-3200, query 3200-6400, query 0-1600, query 1600-3200, query 0-800, query 800-1600, "
         "query 0-400, query 400-800",
         "0-400 400-800 800-1600- 1600-3200- 3200-6400"},
        {"an empty count: no query", planOf(5, true), catalogue({}, 5, true), "count 0-6400", "0-6400-"},
        {"no count: asked whole, halved where refused", planOf(5, true), [](const FetchRequest& request, int tries) {
             return request.kind == RequestKind::count ? said(AnswerKind::noCount)
                                                       : catalogue({100, 200, 300, 400, 500, 600, 3300}, 5, false)(request, tries);
         },
         "count 0-6400, query 0-6400, query 0-3200, query 3200-6400, query 0-1600, query 1600-3200, query 0-800, "
         "query 800-1600, query 0-400, query 400-800",
         "0-400 400-800 800-1600- 1600-3200- 3200-6400"},
        {"a refusal without numbers halves", planOf(0, false), catalogue(crowded, 5, false),
         "query 0-6400, query 0-3200, query 3200-6400, query 0-1600, query 1600-3200, query 0-800, query 800-1600, "
         "query 0-400, query 400-800",
         "0-400 400-800 800-1600- 1600-3200- 3200-6400"},
        {"a refusal stating the matching events: as many pieces", planOf(0, false), catalogue(crowded, 3, true),
         "query 0-6400, query 0-1600, query 1600-3200, query 3200-4800, query 4800-6400, query 0-400, query 400-800, "
         "query 800-1200, query 1200-1600, query 0-200, query 200-400",
         "0-200 200-400 400-800 800-1200- 1200-1600- 1600-3200- 3200-4800 4800-6400"},
        {"answers cut at the limit: halved until they fit", planOf(10, false), truncating,
         "query 0-6400, query 0-3200, query 3200-6400, query 0-1600, query 1600-3200, query 3200-4800, query 4800-6400",
         "0-1600 1600-3200 3200-4800 4800-6400"},
        {"no FDSN text: QuakeML from then on", planOf(0, false), textRefused, "query 0-6400, query 0-6400 xml",
         "0-6400"},
        {"a QuakeML-only service asks for QuakeML", planOf(0, false, 1, false), textRefused, "query 0-6400 xml",
         "0-6400"},
        {"busy twice: asked again after 1 and 2 seconds", planOf(0, false), busyThenAnswered,
         "query 0-6400, query 0-6400 +1, query 0-6400 +3", "0-6400"},
        {"Retry-After: asked again when the service says", planOf(0, false), busyForHalfAMinute,
         "query 0-6400, query 0-6400 +30", "0-6400"},
        {"busy five times: fails", planOf(0, false), alwaysBusy,
         "query 0-6400, query 0-6400 +1, query 0-6400 +3, query 0-6400 +7, query 0-6400 +15", "",
         "local: the query for 1970-01-01T00:00:00.00 to 1970-01-01T00:01:04.00 failed 5 times: HTTP 503: busy"},
        {"a failure that asking again will not mend ends at once", planOf(0, false),
         [](const FetchRequest&, int) { return said(AnswerKind::failed); }, "query 0-6400", "",
         "local: the query for 1970-01-01T00:00:00.00 to 1970-01-01T00:01:04.00 failed: HTTP 400: Bad starttime"},
        {"two areas: split together, a part without events", planOf(0, false, 2), secondAreaEmpty,
         "query 0-6400, query 0-6400 area 1, query 0-3200, query 0-3200 area 1, query 3200-6400, query 3200-6400 area 1",
         "0-3200- 3200-6400-"},
        {"a limit of one: split by the count without dividing by zero", planOf(1, true), catalogue({100, 3300}, 1, true),
         "count 0-6400, query 0-3200, query 3200-6400", "0-3200 3200-6400"},
    };
    for (const PlanRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string requests, finished, failure;
        runPlan(row, requests, finished, failure);
        EXPECT_EQ(requests, row.requests);
        EXPECT_EQ(finished, row.finished);
        EXPECT_EQ(failure, row.failure);
    }
    // Refused in less than a second: the end, naming the limit where the service states one.
    for (const size_t limit : {0, 5}) {
        SCOPED_TRACE(limit);
        PlanSettings short_ = planOf(limit, false);
        short_.until = 150;
        std::string requests, finished, failure;
        runPlan(PlanRow{"", short_, stillRefused, "", ""}, requests, finished, failure);
        EXPECT_EQ(requests, "query 0-150, query 0-100, query 100-150");
        EXPECT_EQ(failure, std::string("local: the query for 1970-01-01T00:00:01.00 to 1970-01-01T00:00:01.50 still "
                                       "holds more ") +
                               (limit > 0 ? "than the service's limit of 5 events in less than a second"
                                          : "events than the service answers at once (it states no limit) in less "
                                            "than a second"));
    }
}

// One lying number splits a segment into at most 64 pieces, and an answer too large for one
// answer is halved like one cut at the limit.
TEST(FetchPlan, BoundsWhatOneNumberOrOneAnswerCanAsk) {
    const size_t lie = 1000000000000;
    const Service lyingCount = [=](const FetchRequest& request, int) {
        return request.kind == RequestKind::count ? said(AnswerKind::counted, lie) : said(AnswerKind::answered);
    };
    const Service lyingRefusal = [=](const FetchRequest& request, int) {
        return request.start == 0 && request.end == 6400 ? said(AnswerKind::refused, lie, 20000)
                                                         : said(AnswerKind::answered);
    };
    const Service tooLarge = [](const FetchRequest& request, int) {
        AnswerMeaning meaning = said(request.end - request.start > 3200 ? AnswerKind::tooLarge : AnswerKind::answered);
        meaning.problem = "the answer holds more than 1000000 lines";
        return meaning;
    };
    const struct {
        const char* name;
        PlanSettings settings;
        Service service;
        size_t requests;
        size_t segments;
    } rows[] = {
        {"a count of a million million", planOf(20000, true), lyingCount, 65, 64},
        {"a refusal of a million million", planOf(20000, false), lyingRefusal, 65, 64},
        {"too large: halved", planOf(0, false), tooLarge, 3, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string requests, finished, failure;
        runPlan(PlanRow{row.name, row.settings, row.service, "", ""}, requests, finished, failure);
        EXPECT_EQ(failure, "");
        EXPECT_EQ(static_cast<size_t>(std::count(requests.begin(), requests.end(), ',')) + 1, row.requests) << requests;
        EXPECT_EQ(static_cast<size_t>(std::count(finished.begin(), finished.end(), ' ')) + 1, row.segments) << finished;
    }
    // Still too large in less than a second: the end, saying what was too large.
    PlanSettings second = planOf(0, false);
    second.until = 50;
    std::string requests, finished, failure;
    runPlan(PlanRow{"", second,
                    [](const FetchRequest&, int) {
                        AnswerMeaning meaning = said(AnswerKind::tooLarge);
                        meaning.problem = "the answer holds more than 1000000 lines";
                        return meaning;
                    },
                    "", ""},
            requests, finished, failure);
    EXPECT_EQ(failure, "local: the query for 1970-01-01T00:00:00.00 to 1970-01-01T00:00:00.50 is still too large "
                       "in less than a second: the answer holds more than 1000000 lines");
}

// Answers come in any order: one for a segment split meanwhile is dropped, a segment is
// finished once its answer is stored, and the segments are handed out in time order.
TEST(FetchPlan, DropsAnswersOfSplitSegmentsAndHandsSegmentsOutInOrder) {
    FetchPlan plan(planOf(0, false, 2));
    std::vector<FetchRequest> asked = plan.next(0.0, 4);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(plan.onAnswer(asked[0].id, said(AnswerKind::refused), 0.0), AnswerUse::kept);
    EXPECT_EQ(plan.onAnswer(asked[1].id, said(AnswerKind::answered), 0.0), AnswerUse::dropped);
    asked = plan.next(0.0, 4);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(plan.next(0.0, 4).size(), 0u) << "each request once";
    // The later half first; its stored answer finishes nothing while the first half waits.
    for (size_t i : {2u, 3u}) ASSERT_EQ(plan.onAnswer(asked[i].id, said(AnswerKind::answered), 0.0), AnswerUse::toStore);
    for (size_t i : {2u, 3u}) plan.stored(asked[i].id, true);
    EXPECT_TRUE(plan.finished().empty());
    EXPECT_EQ(plan.onAnswer(asked[0].id, said(AnswerKind::noData), 0.0), AnswerUse::kept);
    EXPECT_EQ(plan.onAnswer(asked[1].id, said(AnswerKind::answered), 0.0), AnswerUse::toStore);
    EXPECT_TRUE(plan.finished().empty()) << "not before it is stored";
    plan.stored(asked[1].id, false);
    const std::vector<FinishedSegment> finished = plan.finished();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].end, finished[1].start);
    EXPECT_TRUE(plan.done());
    EXPECT_EQ(plan.answeredParts(), 4u);
}

}  // namespace
